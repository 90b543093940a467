/*
 * Checks the font manager and the width table of its fonts. Fonts add themselves to the global
 * manager when they are constructed, and are then found by name or index, with index 0 as the
 * default that answers failed lookups. Each test starts with a new manager and an empty captured
 * log, because several tests compare the exact entries or their number. Text batches use a lookup
 * of their own, in which index 0 means no font.
 */
#include "graphics/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/engine_managers.h"
#include "core/file_test_util.h"

namespace
{

using orv::cFont;
using orv::g_pFontManager;

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink goes in before the manager is created so that the creation entry is caught; it
        // is checked and then cleared, so tests see just their own entries.
        m_pOldSink = orv::SetLogSink(&m_Log);
        ASSERT_EQ(g_pFontManager, nullptr);
        ASSERT_TRUE(orv::CreateFontManager());
        ASSERT_EQ(m_Log.entries, std::vector<orv::string>{"text CreateFontManager: Ok\n"});
        m_Log.entries.clear();
    }
    void TearDown() override
    {
        // The sink is still the captured one here, so the manager's last entry goes to m_Log. One
        // test has already destroyed the manager by this point, so a second call has to be
        // harmless.
        orv::DestroyFontManager();
        orv::SetLogSink(m_pOldSink);
    }

    orv_test::cCaptureSink m_Log;
    orv::cLogSink* m_pOldSink = nullptr;
};

TEST_F(FontTest, ManagerStartsWithTheUnnamedDefaultAndSecondCreationKeepsIt)
{
    cFont* def = g_pFontManager->Default();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetName(), "unnamed");
    EXPECT_EQ(g_pFontManager->Count(), 1u);
    for (unsigned c = 0; c < 256; ++c)
        EXPECT_EQ(def->GetWidth(c), 1.0f) << c;

    orv::cFontManager* first = g_pFontManager;
    // A second creation reports false and must leave both the manager and its default font in
    // place, as other code may hold pointers to them.
    EXPECT_FALSE(orv::CreateFontManager());
    EXPECT_EQ(g_pFontManager, first);
    EXPECT_EQ(g_pFontManager->Default(), def);
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(m_Log.entries[0], "warning CreateFontManager: Already exist\n");
}

TEST_F(FontTest, FontsRegisterThemselvesAndLookupsFallBackToTheDefault)
{
    // There is no delete in this test: the font registers itself with the manager. Indices follow
    // the order of construction, starting at 1 after the default.
    cFont* big = new cFont("big");
    cFont* small = new cFont("small");
    EXPECT_EQ(g_pFontManager->Find("big"), 1u);
    EXPECT_EQ(g_pFontManager->Find("small"), 2u);
    EXPECT_EQ(g_pFontManager->GetAt(2), small);
    EXPECT_EQ(g_pFontManager->GetAt(1), big);
    // Unknown names and indices give the default.
    EXPECT_EQ(g_pFontManager->Find("Big"), 0u);
    EXPECT_EQ(g_pFontManager->GetAt(0), g_pFontManager->Default());
    // Three fonts are registered at this point, so 3 is the first index past the end.
    EXPECT_EQ(g_pFontManager->GetAt(3), g_pFontManager->Default());
    // A second default is appended like any other font.
    cFont* other = new cFont("other", true);
    EXPECT_EQ(g_pFontManager->Find("other"), 3u);
    EXPECT_NE(g_pFontManager->Default(), other);
}

TEST_F(FontTest, WidthsOutsideTheTableAreOneAndIgnored)
{
    cFont* f = new cFont("f");
    f->SetWidth(65, 0.5f);
    f->SetWidth(255, 0.25f);
    // The table covers characters 0 to 255. Writes beyond it are dropped silently, and reads
    // beyond it give 1, as for a character whose width was never set.
    f->SetWidth(300, 3.0f);
    f->SetWidth(static_cast<unsigned>(-1), 3.0f);
    EXPECT_EQ(f->GetWidth(65), 0.5f);
    EXPECT_EQ(f->GetWidth(255), 0.25f);
    EXPECT_EQ(f->GetWidth(300), 1.0f);
    EXPECT_EQ(f->GetWidth(256), 1.0f);
    EXPECT_EQ(f->GetWidth(0), 1.0f);
    EXPECT_TRUE(m_Log.entries.empty());
}

TEST_F(FontTest, ANonFiniteWidthIsRefusedWithAWarning)
{
    cFont* f = new cFont("f");
    f->SetWidth(66, 0.75f);
    // Neither refused value may replace the 0.75 set before, and each call logs a warning of its
    // own.
    f->SetWidth(66, std::numeric_limits<float>::quiet_NaN());
    f->SetWidth(66, std::numeric_limits<float>::infinity());
    EXPECT_EQ(f->GetWidth(66), 0.75f);
    ASSERT_EQ(m_Log.entries.size(), 2u);
    EXPECT_EQ(m_Log.entries[0], "warning cFont: SetWidth 'f'. Width of character 66 is not a number\n");
}

TEST_F(FontTest, TheBatchReadsFontZeroAsNoFontAndUnknownIndicesAsTheDefault)
{
    cFont* f = new cFont("f");
    f->SetWidth('a', 0.5f);
    // The default gets a width other than 1 so that the three answers differ: 1 for no font, 0.5
    // for the font at index 1, and 0.75 for the default standing in for index 9.
    g_pFontManager->Default()->SetWidth('a', 0.75f);
    EXPECT_EQ(orv::FindBatchFont(0), nullptr);
    EXPECT_EQ(orv::GetCharWidth(orv::FindBatchFont(0), 'a'), 1.0f);
    EXPECT_EQ(orv::GetCharWidth(orv::FindBatchFont(1), 'a'), 0.5f);
    EXPECT_EQ(orv::GetCharWidth(orv::FindBatchFont(9), 'a'), 0.75f);
}

TEST_F(FontTest, DestroyLogsOkAndClearsTheGlobal)
{
    m_Log.entries.clear();
    orv::DestroyFontManager();
    EXPECT_EQ(g_pFontManager, nullptr);
    ASSERT_EQ(m_Log.entries.size(), 1u);
    EXPECT_EQ(m_Log.entries[0], "text DestroyFontManager: Ok\n");
    // A font made without a manager belongs to its maker.
    cFont loose("loose");
    EXPECT_EQ(loose.GetWidth(10), 1.0f);
}

} // namespace
