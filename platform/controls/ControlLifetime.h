// The lifetime of a control's object across its own code. A notification
// the control sends may lead its owner to destroy the window; the object
// then stays until the control's outermost call returns, so the code after
// the notification can still ask whether the window is alive and find it
// gone. Controls that send notifications and go on afterwards hold a
// ControlCall for each procedure call and each call from their Qt widgets;
// detachControl leaves the delete to the last of them.
#pragma once

namespace win {

class ControlLifetime {
public:
    void enter() { ++m_calls; }
    // True when the last call has ended on a detached object: delete it now.
    bool leave() { return --m_calls == 0 && m_detached; }
    // True when no call is running, so the object can go at once.
    bool detach()
    {
        m_detached = true;
        return m_calls == 0;
    }

private:
    int m_calls = 0;
    bool m_detached = false;
};

template <class Control>
class ControlCall {
public:
    explicit ControlCall(Control* control) : m_control(control) { m_control->lifetime().enter(); }
    ~ControlCall()
    {
        if (m_control->lifetime().leave())
            delete m_control;
    }
    ControlCall(const ControlCall&) = delete;
    ControlCall& operator=(const ControlCall&) = delete;

private:
    Control* m_control;
};

}  // namespace win
