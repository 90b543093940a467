/*
 * Checks the default interface texts and the table of member pointers through which they can be
 * reached by index. The table must name each string member once, in declaration order.
 */
#include "core/locale.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

TEST(Locale, DefaultsOfTheGlobalTexts)
{
    const orv::cLocale defaults;
    EXPECT_EQ(orv::g_Locale.Player, "Player");
    EXPECT_EQ(orv::g_Locale.TransferWait, "Please wait...");
    EXPECT_EQ(defaults.TransferFailed, "Connection failed");
    EXPECT_EQ(defaults.MouseWheelUp, "Mouse wheel up");
    EXPECT_EQ(defaults.MouseWheelDown, "Mouse wheel down");
    EXPECT_EQ(defaults.KeyboardControl, "Control");
    EXPECT_EQ(defaults.Ok, "Ok");
}

TEST(Locale, FieldTableCoversEveryTextInOrder)
{
    const orv::cLocale defaults;
    const orv::cLocale::cField* fields = orv::cLocale::Fields();
    EXPECT_STREQ(fields[0].name, "Mouse");
    EXPECT_STREQ(fields[orv::cLocale::e_FieldCount - 1].name, "Player");
    std::set<const orv::string*> members;
    for (int i = 0; i < orv::cLocale::e_FieldCount; ++i)
    {
        // Collecting addresses exposes a member listed twice, since the set would then be smaller
        // than the table.
        members.insert(&(defaults.*fields[i].member));
        EXPECT_FALSE((defaults.*fields[i].member).empty()) << fields[i].name;
        if (i > 0) // declaration order: each member lies after the previous one
        {
            EXPECT_LT(&(defaults.*fields[i - 1].member), &(defaults.*fields[i].member)) << fields[i].name;
        }
    }
    EXPECT_EQ(members.size(), static_cast<size_t>(orv::cLocale::e_FieldCount));
    // Equal sizes mean the class holds nothing but the listed strings, so a text added without a
    // table entry fails here.
    EXPECT_EQ(sizeof(orv::cLocale), orv::cLocale::e_FieldCount * sizeof(orv::string));

    orv::cLocale changed;
    // Writing through entry 20 must change Ok, which ties that index to its member.
    changed.*fields[20].member = "Okay";
    EXPECT_EQ(changed.Ok, "Okay");
}

} // namespace
