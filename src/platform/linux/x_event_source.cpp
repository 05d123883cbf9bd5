/*
 * Drives an xcb connection from the default GLib main context through a custom GSource whose
 * prepare, check and dispatch callbacks share one heap State with the owning XEventSource. prepare
 * flushes requests and takes an event xcb already queued, check reads the socket only when the
 * poll marked its descriptor readable, and dispatch hands the held event and then every further
 * readable one to the handler. On a connection error dispatch sets lost and calls onLost; after
 * that prepare and check never report the source ready again.
 */
#include "platform/linux/x_event_source.h"

#include <glib.h>

#include <cstdlib>
#include <utility>

namespace zibble {

struct XEventSource::State {
    xcb_connection_t* connection;
    Handler handler;
    std::function<void()> onLost;
    xcb_generic_event_t* pending = nullptr;  // read from xcb's queue in prepare, delivered in dispatch
    bool lost = false;
};

namespace {

// The GSource must come first: GLib allocates sizeof(Source) and the callbacks cast the GSource
// pointer back to this struct.
struct Source {
    GSource base;
    XEventSource::State* state;
    gpointer fdTag;
};

XEventSource::State& stateOf(GSource* source) {
    return *reinterpret_cast<Source*>(source)->state;
}

gboolean prepare(GSource* source, gint* timeout) {
    XEventSource::State& state = stateOf(source);
    *timeout = -1;
    if (state.lost) return FALSE;
    xcb_flush(state.connection);
    if (!state.pending) state.pending = xcb_poll_for_queued_event(state.connection);
    // An error counts as ready too, so that dispatch runs and reports the loss.
    return state.pending != nullptr || xcb_connection_has_error(state.connection);
}

gboolean check(GSource* source) {
    XEventSource::State& state = stateOf(source);
    if (state.lost) return FALSE;
    if (state.pending || xcb_connection_has_error(state.connection)) return TRUE;
    // Read the socket only when the poll found it readable; reading it on every turn of the loop costs a
    // system call each time.
    if (!g_source_query_unix_fd(source, reinterpret_cast<Source*>(source)->fdTag)) return FALSE;
    state.pending = xcb_poll_for_event(state.connection);
    return state.pending != nullptr || xcb_connection_has_error(state.connection);
}

gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    XEventSource::State& state = stateOf(source);
    // The event held from prepare or check goes first; then the loop drains every event xcb can
    // read without blocking.
    while (xcb_generic_event_t* event =
               state.pending ? std::exchange(state.pending, nullptr) : xcb_poll_for_event(state.connection)) {
        state.handler(*event);
        std::free(event);
    }
    if (xcb_connection_has_error(state.connection) && !state.lost) {
        state.lost = true;
        if (state.onLost) state.onLost();
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

XEventSource::XEventSource(xcb_connection_t* connection, Handler handler, std::function<void()> onLost)
    : state_(new State{connection, std::move(handler), std::move(onLost)}),
      source_(g_source_new(&sourceFuncs, sizeof(Source))) {
    reinterpret_cast<Source*>(source_)->state = state_;
    reinterpret_cast<Source*>(source_)->fdTag =
        g_source_add_unix_fd(source_, xcb_get_file_descriptor(connection),
                             static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_can_recurse(source_, FALSE);
    g_source_attach(source_, nullptr);
}

XEventSource::~XEventSource() {
    g_source_destroy(source_);
    g_source_unref(source_);
    std::free(state_->pending);
    delete state_;
}

}  // namespace zibble
