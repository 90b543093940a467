#pragma once
// The message box "messagebox": a title, up to six text lines (or one wrapping text), an image, an
// icon, "ok" and an optional "cancel". While it is shown the game is paused; a click or Enter or
// Escape answers it and it fades out, and the opener reads its name and result once it has closed.
// A box whose GUI file has a "panel" is sized to its text: the file lays out the largest box, and
// each text narrows and shortens that panel about its middle, the button row staying where it is.
#include <vector>

#include "app/screens/base_wf.h"
#include "core/rect.h"

class cMessageBoxWF : public cBaseWF
{
public:
    enum eResult
    {
        e_resOk = 0,
        e_resCancel = 1,
    };

    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

    // The set operations answer 1 while the box's window does not exist yet, else 0.
    // The image controls "image" and "icon", each when it exists.
    virtual int SetImages(const orv::string& image, const orv::string& icon);
    // The label "title"; the label "text" when there is one, else the lines of the text over
    // "line0", "line1", ... (labels without a line are cleared, lines without a label dropped).
    virtual int SetText(const orv::string& text, const orv::string& title);
    // "ok" takes its caption; "cancel" shows with its caption, or hides when the caption is empty.
    virtual int SetButtons(const orv::string& ok, const orv::string& cancel);
    virtual void SetName(const orv::string& name);
    virtual const orv::string& GetName() const;
    // e_resOk when "ok" closed the box; e_resCancel for "cancel" and for a box that closed
    // without an answer.
    virtual int GetResult() const;

    orv::cWindow* GetWindow() const { return m_pWindow; }
    // Whether this box holds one step of the engine's pause counter.
    bool IsPausing() const { return m_bPausing; }

private:
    int m_Result = e_resCancel;
    orv::string m_Name;
    orv::cWindow* m_pWindow = nullptr;
    bool m_bPausing = false;
    // Fits the panel to the title and the filled lines and moves the controls with it, from the
    // places the GUI file gave them.
    void FitPanel();

    // Where the GUI file put "ok", and the middle and width of the pair: a lone "ok" stands there.
    float m_fOkX = 0.0f, m_fButtonsCentre = 0.0f, m_fButtonsWidth = 0.0f;
    bool m_bButtonsPlaced = false;
    // A control and where the GUI file put it; no control when the file has none of that name.
    struct cPlaced
    {
        orv::cCtrl* ctrl = nullptr;
        rectf rect;
    };
    cPlaced m_Panel, m_Title, m_Icon, m_Image;
    std::vector<cPlaced> m_Lines;
};
