#pragma once

class QKeyEvent;

namespace brelvo {

// Hears the key events of a widget one by one: a key press, the character it typed
// (only keys that type one), and the release.
class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void keyPressed(QKeyEvent* event) = 0;
    virtual void keyTyped(QKeyEvent* event) = 0;
    virtual void keyReleased(QKeyEvent* event) = 0;
};

} // namespace brelvo
