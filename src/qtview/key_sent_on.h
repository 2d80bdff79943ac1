// A key the X server gave one of the program's windows, sent on to another of them: the same key,
// text and modifiers, as Qt would deliver it there.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace lh::view {

inline void sendKeyOn(QWindow* to, const QKeyEvent* key) {
  QKeyEvent sent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                 key->nativeModifiers(), key->text(), key->isAutoRepeat(), static_cast<quint16>(key->count()));
  QCoreApplication::sendEvent(to, &sent);
}

}  // namespace lh::view
