#pragma once
// The high-score screen "highscores": the local table (the entry added last highlighted) or the
// online one, chosen with the radio boxes "chPersonal" and "chOnline". The online view starts the
// exchange, polls it once a second of GUI time and shows the table or the failure text; without a
// high-score address or coder chain only the local view is offered.
#include <vector>

#include "app/screens/base_wf.h"

namespace orv
{
class cCheckBoxSysCtrl;
class cLabelCtrl;
class cListSysCtrl;
} // namespace orv

class cHighscoresWF : public cBaseWF
{
public:
    int Call(orv::cWindow* window, unsigned msg, unsigned wparam, unsigned lparam) override;

private:
    void ShowMessage(const orv::string& text);
    void HideMessage();
    void ShowLocal();
    void StartOnline();
    void Poll(float dt);

    orv::cListSysCtrl* m_pList = nullptr;
    orv::cLabelCtrl* m_pMessage = nullptr;
    orv::cCheckBoxSysCtrl* m_pPersonal = nullptr;
    orv::cCheckBoxSysCtrl* m_pOnline = nullptr;
    std::vector<unsigned> m_Radio;
    float m_fPoll = 0.0f;
};
