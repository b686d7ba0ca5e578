// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_activation.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef TONVIK_HAVE_XCB
#include <QByteArrayList>
#include <cstdint>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace tonvik::ui {

namespace {

#ifdef TONVIK_HAVE_XCB

// The launch's time, from the "_TIME<n>" at the end of a startup id; 0 when absent.
std::uint32_t StartupTime(const QByteArray& startupId) {
    const qsizetype at = startupId.lastIndexOf("_TIME");
    bool ok = false;
    const std::uint32_t time = at < 0 ? 0 : startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t Root(xcb_connection_t* c, xcb_window_t window) {
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
    return reply ? reply->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// "remove: ID=..." in the startup notification protocol: the launch is over, the
// launcher's busy cursor ends. The text goes in pieces of 20 bytes, NUL-terminated.
void SendStartupRemove(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                       const QByteArray& startupId) {
    QByteArray id = startupId;
    for (const char special : {'\\', '"', ' '}) {
        id.replace(QByteArray(1, special), QByteArray("\\") + special);
    }
    const QByteArray text = "remove: ID=" + id + '\0';
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = window;
    event.type = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < text.size(); at += 20) {
        std::memset(event.data.data8, 0, sizeof event.data.data8);
        std::memcpy(event.data.data8, text.constData() + at,
                    static_cast<std::size_t>(std::min<qsizetype>(20, text.size() - at)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
        event.type = more;
    }
}

// Asks the window manager for the focus as the application (source 1), with the time
// of the user's launch, which focus-stealing prevention compares with its own.
void RequestActivation(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                       std::uint32_t time) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 1;
    event.data.data32[1] = time;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// True when the launch's startup id was used: the request went out with its time.
bool ActivateOnX11(QWidget* window, const QByteArray& startupId) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || startupId.isEmpty()) {
        return false;
    }
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = Root(c, id);
    if (root == XCB_WINDOW_NONE) {
        return false;
    }
    SendStartupRemove(c, root, id, startupId);
    const std::uint32_t time = StartupTime(startupId);
    if (time != 0) {
        RequestActivation(c, root, id, time);
    }
    xcb_flush(c);
    return time != 0;
}

#endif

} // namespace

void ActivateForLaunch(QWidget* window, const QByteArray& startupId,
                       const QByteArray& activationToken) {
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    if (QGuiApplication::platformName().startsWith("wayland")) {
        // Qt's xdg-activation takes the token from the environment at the next request.
        const QByteArray token = activationToken.isEmpty() ? startupId : activationToken;
        if (!token.isEmpty()) {
            qputenv("XDG_ACTIVATION_TOKEN", token);
        }
    }
#ifdef TONVIK_HAVE_XCB
    if (ActivateOnX11(window, startupId)) {
        return;
    }
#endif
    window->activateWindow();
}

} // namespace tonvik::ui
