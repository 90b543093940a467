// The game application's resources found among the loaded assets, game sounds, the cursor and
// message boxes.
#include "app/game_resources.h"
#include "app/kelvaro.h"
#include "app/screens/message_box_wf.h"
#include "core/game.h"
#include "core/locale.h"
#include "core/log.h"
#include "core/sound.h"
#include "graphics/loader.h"
#include "graphics/material.h"
#include "graphics/mesh_manager.h"
#include "graphics/texture.h"
#include "gui/cursor.h"
#include "gui/gui.h"

namespace
{

// The grid of the pointer and hand sheets (128 x 64, eight 32 x 32 frames).
constexpr int c_nCursorRows = 2;
constexpr int c_nCursorColumns = 4;

// The element names of a manager, the default (element 0) left out as an empty name.
template <class T, class F> std::vector<orv::string> NamesOf(const orv::cContainerPtr<T>* manager, F name)
{
    // The list keeps one entry per element, so position i names element i of the manager. A null
    // manager gives an empty list, which lets callers skip the check.
    std::vector<orv::string> names;
    if (!manager) return names;
    for (unsigned i = 0; i < manager->Count(); ++i)
        names.push_back(i == 0 ? orv::string() : name(*manager->Get(i)));
    return names;
}

std::vector<orv::string> WithoutDefault(std::vector<orv::string> names)
{
    // The test comes first because erasing begin() of an empty vector is undefined behaviour.
    if (!names.empty()) names.erase(names.begin());
    return names;
}

} // namespace

// The lists of bats, backgrounds and sounds are built from the names the managers hold at the time
// of the call, so an asset loaded later is missing from them until this runs again.
void cKelvaro::ParseResources()
{
    cMeshManager* meshes = GetMeshes();
    cMaterialManager* materials = GetMaterials();
    if (meshes)
    {
        ParseStages<cMesh>(
            g_BrickMeshes, [meshes](const orv::string& name) { return meshes->GetByName(name); },
            meshes->Get(0), m_Resources.meshStages, m_Resources.effectMeshes);
        m_Bats = ListBats(WithoutDefault(NamesOf(meshes, [](const cMesh& m) { return m.m_strName; })));
    }
    if (materials)
        ParseStages<cMaterial>(
            g_BrickMaterials, [materials](const orv::string& name) { return materials->GetByName(name); },
            materials->Get(0), m_Resources.materialStages, m_Resources.effectMaterials);
    m_Backgrounds = ListBackgrounds(
        WithoutDefault(NamesOf(orv::g_pTextureManager, [](const orv::cTexture& t) { return t.GetName(); })));
    std::vector<orv::string> buffers;
    if (orv::g_pSoundManager)
        buffers = NamesOf(&orv::g_pSoundManager->m_SoundBuffers,
                          [](const orv::cSoundManager::cSoundBuffer& b) { return b.m_strName; });
    // Unlike the bats and backgrounds, the sounds keep the empty entry for element 0. PlaySound
    // uses the table's numbers as buffer numbers, and dropping the entry would shift them all by
    // one.
    m_Sounds = BuildSoundTable(buffers);
}

orv::string cKelvaro::GetBackground(int index) const
{
    // The range is not checked here: with a 32-bit int, an index of -1 reaches PickBackground as
    // 4294967295.
    return PickBackground(m_Backgrounds, static_cast<unsigned>(index));
}

void cKelvaro::PlaySound(int sound)
{
    const int buffer = GetSoundBuffer(sound);
    if (buffer == 0) return;
    orv::cSound once(static_cast<unsigned>(buffer));
    once.Play(false);
}

int cKelvaro::GetSoundBuffer(int sound) const
{
    // An id outside the table, negative ones included, gives 0, which PlaySound takes as nothing
    // to play. With 40 entries, 39 is the last id looked up and 40 gives 0.
    return sound >= 0 && static_cast<size_t>(sound) < m_Sounds.size() ? m_Sounds[static_cast<size_t>(sound)]
                                                                      : 0;
}

void cKelvaro::SetCursor(const orv::string& name)
{
    orv::cCursor* cursor = orv::g_pGame && orv::g_pGame->m_pGUI ? orv::g_pGame->m_pGUI->GetCursor() : nullptr;
    if (!cursor) return;
    // Left and top aligned; both sheets hold their eight frames in two rows of four square cells.
    if (name == "pointer")
        cursor->Set("cursor_pointer", vec2(32.0f, 32.0f), 9, c_nCursorRows, c_nCursorColumns);
    else if (name == "hand")
        cursor->Set("cursor_hand", vec2(32.0f, 32.0f), 9, c_nCursorRows, c_nCursorColumns);
}

void cKelvaro::ShowMessage(const orv::string& text, const orv::string& header, unsigned flags,
                           const orv::string& name)
{
    // The first matching bit from 0x100 up wins, so 0x300 shows icon_error. Bit 0 is separate and
    // adds the Cancel button: 0x401 is the info icon with Ok and Cancel.
    const char* icon = "";
    if (flags & 0x100)
        icon = "icon_error";
    else if (flags & 0x200)
        icon = "icon_warning";
    else if (flags & 0x400)
        icon = "icon_info";
    else if (flags & 0x800)
        icon = "icon_kv2";
    if (!m_pMessageBox)
    {
        orv::LogWarn("cKV", "ShowMessage: no message box for '%s'\n", text);
        return;
    }
    m_pMessageBox->SetText(text, header);
    m_pMessageBox->SetButtons(orv::g_Locale.Ok, (flags & 1) ? orv::g_Locale.Cancel : orv::string());
    m_pMessageBox->SetImages(icon, "icon_head");
    // The name tells the code that handles closing what the box was asking;
    // cMiddle::OnWindowClosed looks for the form "delete=3". The box is filled completely before
    // its window opens.
    m_pMessageBox->SetName(name);
    OpenWindow("messagebox", 1);
}

void cKelvaro::ShowInfo(const orv::string& text)
{
    // Bit 0 is clear in 0x400, so the box has no Cancel caption.
    ShowMessage(text, orv::g_Locale.Information, 0x400, orv::string());
}
