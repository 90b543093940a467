#pragma once
// Window functions: the handler of a window's messages. The base class is the default handler that
// gives a window its standard behaviour (painting and timing its controls, hover, focus, mouse
// routing, activation, hiding); screens derive from it and hand on what they do not handle.
namespace orv
{

class cCtrl;
class cWindow;

class cWindowFunction
{
public:
    virtual ~cWindowFunction() = default;
    // For input messages 1 means consumed; for the others the result goes back to the sender.
    virtual int Call(cWindow* window, unsigned msg, unsigned wparam, unsigned lparam);
};

// The one way the default handler passes a message to a control: 1 (not handled) for a control
// that is hidden or ignorable, else the control's OnMessage result (0 = handled).
int SendCtrlMessage(cCtrl* ctrl, unsigned msg, unsigned wparam, unsigned lparam);

} // namespace orv
