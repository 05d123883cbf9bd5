/*
 * Keeps rasterized pixels of images in one least-recently-used cache keyed by image address and
 * pixel size, bounded by a byte budget. The list holds entries in use order with the most recent
 * at the front. The map points from each key to its list node, giving lookups without scanning.
 * Entries own their image, so a key's address stays valid. One function-local instance serves the
 * whole process.
 */
#include "figure/raster_cache.h"

#include <list>
#include <unordered_map>

namespace zibble {

namespace {

struct Key {
    const Image* image;
    int width, height;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
        const auto a = reinterpret_cast<std::uintptr_t>(k.image);
        // The width is shifted so that width and height land in different bits before being mixed
        // with the address hash.
        return std::hash<std::uintptr_t>{}(a) ^ (static_cast<std::size_t>(k.width) << 20) ^
               static_cast<std::size_t>(k.height);
    }
};

// Least recently used first out. Entries keep their image alive, so an address cannot be reused while its
// pixels are here.
class RasterCache {
  public:
    explicit RasterCache(std::size_t budget) : budget_(budget) {}

    std::shared_ptr<const PixelBuffer> get(const ImageRef& image, int width, int height) {
        const Key key{image.get(), width, height};
        if (auto it = index_.find(key); it != index_.end()) {
            // splice moves the node to the front without invalidating the iterators stored in
            // index_.
            order_.splice(order_.begin(), order_, it->second);
            return it->second->pixels;
        }
        auto pixels = std::make_shared<const PixelBuffer>(rasterize(*image, width, height));
        const std::size_t bytes = pixels->byteSize();
        // A buffer larger than the whole budget is returned uncached rather than evicting
        // everything.
        if (bytes > budget_) return pixels;
        order_.push_front(Entry{key, image, pixels});
        index_.emplace(key, order_.begin());
        bytes_ += bytes;
        // Eviction works from the back. Since the new entry fits the budget alone, it is never
        // evicted here.
        while (bytes_ > budget_) {
            const Entry& last = order_.back();
            bytes_ -= last.pixels->byteSize();
            index_.erase(last.key);
            order_.pop_back();
        }
        return pixels;
    }

    std::size_t bytes() const { return bytes_; }

  private:
    struct Entry {
        Key key;
        ImageRef image;
        std::shared_ptr<const PixelBuffer> pixels;
    };
    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::list<Entry> order_;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

RasterCache& processCache() {
    static RasterCache cache(rasterCacheBudget);
    return cache;
}

}  // namespace

std::shared_ptr<const PixelBuffer> rasterCached(const ImageRef& image, int pixelWidth, int pixelHeight) {
    // A null image yields an empty buffer that is not cached.
    if (!image) return std::make_shared<const PixelBuffer>();
    return processCache().get(image, pixelWidth, pixelHeight);
}

std::size_t rasterCacheBytes() {
    return processCache().bytes();
}

}  // namespace zibble
