/*
 * Checks how cContainerPtr numbers, finds and deletes the elements it owns. Slot 0 is reserved for
 * a default element, which stands in whenever a lookup by name or index fails; other elements
 * follow from slot 1 in the order they are added. The tests add elements made with new and do not
 * delete them, because the container does so. Two element types are used, one with a name member
 * and one with a name accessor.
 */
#include "core/container.h"

#include <gtest/gtest.h>

namespace
{

using orv::string;

// Counts deletions, so the tests see that the container owns its elements.
struct cItem
{
    cItem(const string& name, std::vector<string>* deleted = nullptr) : m_strName(name), m_pDeleted(deleted)
    {
    }
    ~cItem()
    {
        // Writes to a list owned by the test, which must therefore outlive the container.
        if (m_pDeleted) m_pDeleted->push_back(m_strName);
    }
    string m_strName;
    std::vector<string>* m_pDeleted;
};

// An element whose name is reached through an accessor, not a first member.
class cNamedByCall
{
public:
    explicit cNamedByCall(const string& name) : m_Name(name) {}
    virtual ~cNamedByCall() = default;
    const string& GetName() const { return m_Name; }

private:
    // Together with the virtual destructor this keeps the name away from the start of the object,
    // so code that took the first bytes for the name would fail.
    int m_nHandle = 0;
    string m_Name;
};

// An empty container already counts 1 for the reserved slot. Find has no separate value for
// failure: 0 means either the default or not found.
TEST(Container, EmptyContainer)
{
    orv::cContainerPtr<cItem> c(4);
    EXPECT_EQ(c.Count(), 1u);
    EXPECT_EQ(c.Default(), nullptr);
    EXPECT_EQ(c.Find("anything"), 0u);
    EXPECT_EQ(c.Find(""), 0u);
    EXPECT_EQ(c.GetByName("anything"), nullptr);
    EXPECT_EQ(c.GetAt(5), nullptr);
}

// Every failed lookup gives the default, whether the name is unknown, differs in case or the index
// is too large.
TEST(Container, DefaultFirstThenNormal)
{
    orv::cContainerPtr<cItem> c;
    cItem* a = new cItem("unnamed");
    cItem* b = new cItem("b");
    EXPECT_EQ(c.Add(a, true), 0u);
    EXPECT_EQ(c.Add(b), 1u);
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_EQ(c.GetByName("b"), b);
    EXPECT_EQ(c.GetByName("B"), a); // names are case-sensitive
    EXPECT_EQ(c.GetByName("missing"), a);
    EXPECT_EQ(c.Find("unnamed"), 0u);
    EXPECT_EQ(c.GetAt(2), a);
    EXPECT_EQ(c.GetAt(1000000), a);
    EXPECT_EQ(c.Get(2), a); // out of range is treated like GetAt
    EXPECT_EQ(c.Get(1), b);
}

// Without a default the first normal element still gets slot 1, and a failed lookup yields null.
// Callers have to expect null until a default has been added.
TEST(Container, LateDefaultAndSecondDefault)
{
    orv::cContainerPtr<cItem> c;
    cItem* b = new cItem("b");
    EXPECT_EQ(c.Add(b), 1u);
    EXPECT_EQ(c.Default(), nullptr);
    EXPECT_EQ(c.Get(0), nullptr);
    EXPECT_EQ(c.GetByName("x"), nullptr);

    cItem* a = new cItem("a");
    EXPECT_EQ(c.Add(a, true), 0u); // fills the reserved slot 0
    EXPECT_EQ(c.Default(), a);
    EXPECT_EQ(c.Count(), 2u);

    cItem* again = new cItem("again");
    EXPECT_EQ(c.Add(again, true), 2u); // only one default slot: appended like any other
    EXPECT_EQ(c.Default(), a);
    EXPECT_EQ(c.GetByName("again"), again);
}

// A null element uses up a slot, so the twins land in 2 and 3, and a search has to step over slot
// 1 without touching it. Of equal names the lowest slot wins.
TEST(Container, EmptySlotsAndDuplicateNames)
{
    orv::cContainerPtr<cItem> c;
    cItem* def = new cItem("unnamed");
    c.Add(def, true);
    EXPECT_EQ(c.Add(nullptr), 1u);
    cItem* first = new cItem("twin");
    cItem* second = new cItem("twin");
    EXPECT_EQ(c.Add(first), 2u);
    EXPECT_EQ(c.Add(second), 3u);
    EXPECT_EQ(c.Get(1), def); // an empty slot yields the default
    EXPECT_EQ(c.Find("twin"), 2u);
    EXPECT_EQ(c.GetByName("twin"), first);
}

TEST(Container, OwnsAndDeletesInSlotOrder)
{
    std::vector<string> deleted;
    {
        orv::cContainerPtr<cItem> c;
        c.Add(new cItem("late", &deleted));
        c.Add(new cItem("default", &deleted), true);
        c.Add(nullptr);
        c.Add(new cItem("last", &deleted));
    }
    // "default" was added second but sits in slot 0, so it is deleted first; the null slot leaves
    // no trace.
    EXPECT_EQ(deleted, (std::vector<string>{"default", "late", "last"}));
}

// The container must accept a type that offers GetName() in place of a public m_strName.
TEST(Container, NameThroughAccessor)
{
    orv::cContainerPtr<cNamedByCall> c;
    c.Add(new cNamedByCall("unnamed"), true);
    cNamedByCall* s = new cNamedByCall("click");
    c.Add(s);
    EXPECT_EQ(c.GetByName("click"), s);
    EXPECT_EQ(c.GetByName("clack"), c.Default());
}

} // namespace
