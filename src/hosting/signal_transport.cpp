#include "hosting/signal_transport.h"

#include <memory>
#include <optional>
#include <utility>

namespace zibble {

void listenForSignals(NotificationBus& bus, Scheduler& mainQueue, const std::string& prefix,
                      std::span<const std::string_view> words,
                      std::function<void(const std::string& word)> handler) {
    // One receiving function shared by all of the character's names.
    auto shared = std::make_shared<const std::function<void(const std::string&)>>(std::move(handler));
    const std::size_t prefixLength = prefix.size();
    for (const std::string_view word : words) {
        std::string registered = prefix + std::string(word);
        // The callback may run on any thread: it only copies the name and hands the rest to the main queue.
        bus.registerName(registered,
                         [&mainQueue, shared, prefixLength, registered](std::optional<std::string> name) {
                             // A bus must deliver only the registered name; anything else is dropped rather
                             // than cut, so that a short or foreign name can never become a word.
                             if (!name || *name != registered) return;
                             mainQueue.post([shared, prefixLength, received = std::move(*name)] {
                                 (*shared)(received.substr(prefixLength));
                             });
                         });
    }
}

}  // namespace zibble
