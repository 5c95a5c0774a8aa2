// Labels: unit
// The arena store the map's builds share: an arena comes back, emptied and
// over the same memory, only once nothing made in it lives; one still in use
// is never handed out twice, and an arena outlives the store while its
// objects do. A later build grows over the memory of the earlier ones
// whatever its arenas grow to, and a large block goes back once freed.
#include "viewer/views/controls/ArenaObjects.h"
#include "viewer/views/controls/NetMapNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// A node made in the arena, as a build makes it.
std::unique_ptr<CNetMapNode> MakeNode(const MapArena& pArena, const std::string& strName)
{
    return CNetMapNode::MakeIn(pArena, "Mac=" + strName, strName, "", 0, 0, 0, NMT_DEVICE, nullptr);
}

// The 4 KB pages of the objects allocated: sizes 40 to 300 bytes until
// nBytes are taken, in each arena given.
std::set<uintptr_t> FillArenas(const std::vector<MapArena>& arrArenas, size_t nBytes)
{
    std::set<uintptr_t> setPages;
    for (const MapArena& pArena : arrArenas) {
        for (size_t nTaken = 0, n = 0; nTaken < nBytes; ++n) {
            const size_t nSize = 40 + (n * 37) % 261;
            const auto nAt = reinterpret_cast<uintptr_t>(pArena->allocate(nSize, 8));
            for (uintptr_t nPage = nAt / 4096; nPage <= (nAt + nSize - 1) / 4096; ++nPage)
                setPages.insert(nPage);
            nTaken += nSize;
        }
    }
    return setPages;
}

} // namespace

TEST(MapArenaStore, ALaterBuildGrowsOverTheMemoryOfAnEarlierOneWhateverItsArenasGrowTo)
{
    // The first build's four threads each fill an arena with 3.5 MB; the
    // next one's first thread does nearly all the work, 14 MB, the others
    // little: its big arena must grow over the small arenas' memory of the
    // first build, not into memory never touched.
    CMapArenaStore store;
    constexpr size_t kMB = 1024 * 1024;
    std::set<uintptr_t> setFirst;
    {
        std::vector<MapArena> arrArenas {store.Take(), store.Take(), store.Take(), store.Take()};
        setFirst = FillArenas(arrArenas, 7 * kMB / 2);
    }
    std::vector<MapArena> arrArenas {store.Take(), store.Take(), store.Take(), store.Take()};
    std::set<uintptr_t> setSecond = FillArenas({arrArenas[0]}, 14 * kMB);
    setSecond.merge(FillArenas({arrArenas[1], arrArenas[2], arrArenas[3]}, 4096));
    size_t nNewPages = 0;
    for (uintptr_t nPage : setSecond)
        nNewPages += setFirst.count(nPage) == 0 ? 1 : 0;
    // At most the unused rests of the first build's last blocks.
    EXPECT_LT(nNewPages * 4096, 2 * kMB) << setSecond.size() << " pages, " << nNewPages << " new";
}

TEST(MapArenaStore, ALargeBlockGoesBackOnceFreed)
{
    // A list growing in an arena leaves no copies behind: each large block
    // it frees serves the next large request.
    CMapArenaStore store;
    MapArena pArena = store.Take();
    std::vector<int, ArenaAllocator<int>> arrList {ArenaAllocator<int>(pArena)};
    arrList.reserve(300'000);
    const int* pFirst = arrList.data();
    arrList = std::vector<int, ArenaAllocator<int>> {ArenaAllocator<int>(pArena)};
    arrList.reserve(300'000);
    EXPECT_EQ(arrList.data(), pFirst);
    // A smaller one from another arena, while the first still lives.
    MapArena pOther = store.Take();
    void* pBlock = pOther->allocate(2'000'000, 8);
    pOther->deallocate(pBlock, 2'000'000, 8);
    EXPECT_EQ(pOther->allocate(1'200'000, 8), pBlock);
}

TEST(MapArenaStore, AnArenaComesBackOverItsOwnMemoryOnlyOnceItsObjectsAreGone)
{
    CMapArenaStore store;
    MapArena pFirst = store.Take();
    std::unique_ptr<CNetMapNode> pRoot = MakeNode(pFirst, "root");
    const CNetMapNode* pFirstNode = pRoot.get();
    for (int n = 0; n < 1000; ++n) // past the first block
        pRoot->Attach(MakeNode(pFirst, "n" + std::to_string(n)));
    const CNetMapNode* pLastNode = pRoot->Child(999);
    pFirst.reset();

    // The tree still lives in it: the next build gets another arena.
    MapArena pSecond = store.Take();
    std::unique_ptr<CNetMapNode> pOther = MakeNode(pSecond, "other");
    EXPECT_NE(pOther.get(), pFirstNode);
    EXPECT_EQ(pRoot->Child(999)->Name(), "n999");

    // Once the tree is gone, its arena comes back emptied: the next nodes
    // take the first node's place again, and the blocks it grew to.
    pRoot.reset();
    MapArena pAgain = store.Take();
    std::unique_ptr<CNetMapNode> pNew = MakeNode(pAgain, "again");
    EXPECT_EQ(pNew.get(), pFirstNode);
    std::unique_ptr<CNetMapNode> pNewRoot = std::move(pNew);
    for (int n = 0; n < 1000; ++n)
        pNewRoot->Attach(MakeNode(pAgain, "m" + std::to_string(n)));
    EXPECT_EQ(pNewRoot->Child(999), pLastNode);

    // Both in use now: a third arena.
    MapArena pThird = store.Take();
    EXPECT_NE(pThird.get(), pAgain.get());
    EXPECT_NE(pThird.get(), pSecond.get());
}

TEST(MapArenaStore, AnArenaGrowsOverTheBlocksAnotherGaveBack)
{
    // A build whose threads fill the arenas in another order than the last
    // one did: the arena that grows big now is not the one that grew big
    // before, and must grow over that one's blocks, not fresh memory.
    CMapArenaStore store;
    MapArena pBig = store.Take();
    std::set<uintptr_t> setBefore; // the pages the nodes lay in
    const auto page = [](const CNetMapNode& node) { return reinterpret_cast<uintptr_t>(&node) / 4096; };
    {
        std::unique_ptr<CNetMapNode> pRoot = MakeNode(pBig, "root");
        for (int n = 0; n < 20000; ++n) // several blocks
            setBefore.insert(page(pRoot->Attach(MakeNode(pBig, "n" + std::to_string(n)))));
    }
    pBig.reset();

    // The big arena comes back first and stays small this time; the next
    // one grows.
    MapArena pSmall = store.Take();
    std::unique_ptr<CNetMapNode> pSmallNode = MakeNode(pSmall, "small");
    MapArena pGrowing = store.Take();
    ASSERT_NE(pGrowing.get(), pSmall.get());
    std::unique_ptr<CNetMapNode> pRoot = MakeNode(pGrowing, "root");
    size_t nOver = 0;
    for (int n = 0; n < 20000; ++n)
        nOver += setBefore.count(page(pRoot->Attach(MakeNode(pGrowing, "m" + std::to_string(n)))));
    // Most land where the last build's nodes lay: not those of the block the
    // small arena holds, nor those on pages the last build gave its texts and
    // child lists.
    EXPECT_GT(nOver, 12000u);
    EXPECT_EQ(pRoot->Child(19999)->Name(), "m19999");
    EXPECT_EQ(pSmallNode->Name(), "small");
}

TEST(MapArenaStore, ArenasOutliveTheStoreAndThreadsNeverShareOne)
{
    std::unique_ptr<CNetMapNode> pKept;
    {
        CMapArenaStore store;
        // Threads taking arenas at once, as a build's workers do, each keep
        // theirs: no arena goes to two of them.
        constexpr int kThreads = 8;
        std::vector<MapArena> arrTaken(kThreads);
        std::vector<std::jthread> arrThreads;
        for (int t = 0; t < kThreads; ++t)
            arrThreads.emplace_back([&store, &arrTaken, t] { arrTaken[static_cast<size_t>(t)] = store.Take(); });
        arrThreads.clear();
        const std::set<MapArena> setTaken(arrTaken.begin(), arrTaken.end());
        EXPECT_EQ(setTaken.size(), static_cast<size_t>(kThreads));
        pKept = MakeNode(arrTaken[0], "kept");
    }
    // The store is gone; the node's arena lives on with it, and takes more.
    EXPECT_EQ(pKept->Name(), "kept");
    EXPECT_EQ(
        pKept->Attach(CNetMapNode::MakeIn(TakeArena(nullptr), "Mac=x", "x", "", 0, 0, 0, NMT_DEVICE, nullptr)).Name(),
        "x");
    EXPECT_EQ(pKept->CountSubtree(), 2u);
}

TEST(MapArenaStore, AContainerInAnArenaKeepsItAndTakesItAlongWhenMoved)
{
    using Index =
        std::unordered_map<int, int, std::hash<int>, std::equal_to<int>, ArenaAllocator<std::pair<const int, int>>>;
    CMapArenaStore store;
    MapArena pArena = store.Take();
    const std::pmr::memory_resource* pMemory = pArena.get();
    Index index {Index::allocator_type(pArena)};
    for (int n = 0; n < 5000; ++n) // several blocks
        index[n] = n * 2;
    pArena.reset();

    // The index alone keeps the arena: the next build gets another one.
    MapArena pOther = store.Take();
    EXPECT_NE(pOther.get(), pMemory);

    // Moved into an index of the heap (as a tree into the one of an earlier
    // build), it keeps its arena and its entries.
    Index moved;
    moved = std::move(index);
    EXPECT_EQ(moved.get_allocator().Arena().get(), pMemory);
    ASSERT_EQ(moved.size(), 5000U);
    EXPECT_EQ(moved.at(4999), 9998);
    moved = Index();
    EXPECT_EQ(moved.get_allocator().Arena(), nullptr);
    moved[1] = 2; // on the heap

    // With the index gone, the arena comes back.
    MapArena pAgain = store.Take();
    EXPECT_EQ(pAgain.get(), pMemory);
}
