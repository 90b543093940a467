#include "core/vlist_ptr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Records its deletion and, while being deleted, what the registry still finds.
struct cItem
{
    cItem(orv::vlist_ptr<cItem>* owner, std::vector<int>* deleted, int tag) : owner(owner), deleted(deleted), tag(tag) {}
    ~cItem()
    {
        if (deleted) deleted->push_back(tag);
        if (owner && lookup != ~0u)
        {
            seen = owner->Find(lookup);
            if (seenOut) *seenOut = seen;
        }
        // Objects leave the registry from their destructor; during Clear that is ignored.
        if (owner) owner->Remove(id);
    }
    orv::vlist_ptr<cItem>* owner;
    std::vector<int>* deleted;
    int tag;
    unsigned id = 0;
    unsigned lookup = ~0u;
    cItem* seen = nullptr;
    cItem** seenOut = nullptr;
};

TEST(VListPtr, IdsLookupsAndRemoval)
{
    std::vector<int> deleted;
    orv::vlist_ptr<cItem> list;
    EXPECT_EQ(list.Get(0), nullptr); // empty: no fallback either
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_FALSE(list.Contains(0));
    EXPECT_TRUE(list.Begin() == list.End());
    list.Remove(0); // nothing to remove

    cItem* first = new cItem(nullptr, &deleted, 0);
    cItem* a = new cItem(nullptr, &deleted, 1);
    cItem* b = new cItem(nullptr, &deleted, 2);
    EXPECT_EQ(list.Add(first), 0u);
    EXPECT_EQ(list.Add(a), 1u);
    EXPECT_EQ(list.Add(b), 2u);
    EXPECT_TRUE(*list.Begin() == a); // the walk starts after the first element

    struct cCase
    {
        unsigned id;
        cItem* get;
        cItem* find;
        bool contains;
    };
    for (const cCase& c : {cCase{0, first, first, false}, cCase{1, a, a, true}, cCase{2, b, b, true},
                           cCase{3, first, nullptr, false}, cCase{1000, first, nullptr, false}})
    {
        EXPECT_EQ(list.Get(c.id), c.get) << c.id;
        EXPECT_EQ(list.Find(c.id), c.find) << c.id;
        EXPECT_EQ(list.Contains(c.id), c.contains) << c.id;
    }

    list.Remove(1);
    list.Remove(1); // twice: the second does nothing
    EXPECT_EQ(list.Get(1), first);
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_TRUE(*list.Begin() == b);
    delete a; // Remove unlinks only
    EXPECT_EQ(list.Add(new cItem(nullptr, &deleted, 3)), 3u); // ids are not reused
    EXPECT_EQ(list.Get(2), b);
}

TEST(VListPtr, ClearKeepsTheFirstRestartsIdsAndUnlinksBeforeDeleting)
{
    std::vector<int> deleted;
    std::vector<cItem*> seen(4, reinterpret_cast<cItem*>(1));
    {
        orv::vlist_ptr<cItem> list;
        cItem* first = new cItem(&list, &deleted, 0);
        first->id = list.Add(first);
        std::vector<cItem*> items;
        for (int i = 1; i <= 3; ++i)
        {
            cItem* item = new cItem(&list, &deleted, i);
            item->id = list.Add(item);
            items.push_back(item);
        }
        // While they are cleared, item 1 looks up item 3, still alive, item 2 looks up item 1, already
        // gone, and item 3 looks itself up, half destroyed.
        items[0]->lookup = 3;
        items[0]->seenOut = &seen[0];
        items[1]->lookup = 1;
        items[1]->seenOut = &seen[1];
        items[2]->lookup = 3;
        items[2]->seenOut = &seen[2];
        list.Clear();
        EXPECT_EQ((std::vector<int>{1, 2, 3}), deleted);
        EXPECT_EQ(seen[0], items[2]) << "a live element is still found";
        EXPECT_EQ(seen[1], nullptr) << "a deleted element is not";
        EXPECT_EQ(seen[2], nullptr) << "nor is the one being deleted";
        EXPECT_EQ(list.Size(), 1u);
        EXPECT_EQ(list.Get(0), first);
        EXPECT_EQ(list.Get(2), first); // old ids name nothing
        EXPECT_TRUE(list.Begin() == list.End());

        cItem* again = new cItem(&list, &deleted, 4);
        again->id = list.Add(again);
        EXPECT_EQ(again->id, 1u);
        EXPECT_EQ(list.Get(1), again);
        list.Clear();
        list.Clear(); // only the first left: nothing happens
        EXPECT_EQ(list.Size(), 1u);
    }
    // The registry's end deletes the first element last.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 0}), deleted);
}

} // namespace

TEST(VListPtr, ElementsAddedAfterRemovalsGoLastWithNewIds)
{
    // Removed elements' places are reused for the next ones: they must still join at the end, in
    // registration order, under new ids, with walks and lookups as before.
    orv::vlist_ptr<cItem> list;
    list.Reserve(8, 64);
    EXPECT_EQ(list.Size(), 0u) << "room made, nothing added";
    std::vector<cItem*> items;
    for (int i = 0; i <= 5; ++i)
    {
        items.push_back(new cItem(nullptr, nullptr, i));
        items.back()->id = list.Add(items.back());
    }
    auto walk = [&]
    {
        std::vector<int> tags;
        for (auto it = list.Begin(); it != list.End(); ++it)
            tags.push_back((*it)->tag);
        return tags;
    };
    auto standing = list.Begin(); // on item 1
    ++standing;                   // on item 2
    for (int i : {1, 3, 4})
    {
        list.Remove(items[static_cast<size_t>(i)]->id);
        delete items[static_cast<size_t>(i)];
    }
    for (int tag = 6; tag <= 9; ++tag)
    {
        items.push_back(new cItem(nullptr, nullptr, tag));
        items.back()->id = list.Add(items.back());
    }
    EXPECT_EQ(walk(), (std::vector<int>{2, 5, 6, 7, 8, 9}));
    EXPECT_EQ(*standing, items[2]) << "a position on a live element stays where it was";
    EXPECT_EQ((*++standing)->tag, 5);
    for (int tag = 6; tag <= 9; ++tag)
    {
        const cItem* item = items[static_cast<size_t>(tag)];
        EXPECT_EQ(item->id, static_cast<unsigned>(tag));
        EXPECT_EQ(list.Find(item->id), item);
    }
    for (unsigned gone : {1u, 3u, 4u})
        EXPECT_EQ(list.Find(gone), nullptr) << "a removed id names nothing, though its place serves another";
    EXPECT_EQ(list.Size(), 7u);
    list.Clear();
    items.resize(1);
    cItem* again = new cItem(nullptr, nullptr, 10);
    EXPECT_EQ(list.Add(again), 1u);
    EXPECT_EQ(walk(), (std::vector<int>{10}));
}
