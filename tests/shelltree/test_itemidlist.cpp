// The byte layer of item identifier lists, our item data and the allocator.
#include <QtTest>

#include "ShellTestSupport.h"
#include "shelltree/ItemData.h"
#include "shelltree/ItemIdList.h"
#include "shelltree/ShellAllocator.h"
#include "shelltree/ShellConstants.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Item data of 18 and 12 bytes: items of 20 and 14 bytes.
const QByteArray kData1(18, '\xA1');
// The two fills differ, so the bytes of each item can be told apart in ListBytes comparisons.
const QByteArray kData2(12, '\xB2');

// Builds the expected bytes of one item: a 2-byte size, low byte first, that counts itself plus
// the data; 18 data bytes give a size of 20, written as bytes 20 and 0.
QByteArray Item(const QByteArray& data) {
    const int cb = static_cast<int>(data.size()) + 2;
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(cb & 0xFF);
    out[1] = static_cast<char>(cb >> 8);
    return out + data;
}

// The terminator is an item of size zero; an empty list consists of just these two bytes.
const QByteArray kEnd(2, '\0');

}  // namespace

// Each test starts with allocation failure switched off and must give back every block it took, as
// cleanup checks.
class TestItemIdList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Switched off in both init and cleanup so a test that stops early while failures are on
        // cannot make later tests' allocations fail.
        GetMalloc().FailAllocationsAfter(-1);
        m_live = GetMalloc().LiveBlocks();
    }
    void cleanup() {
        GetMalloc().FailAllocationsAfter(-1);
        // Every test gives back all it took.
        QCOMPARE(GetMalloc().LiveBlocks(), m_live);
    }

    // Every function treats a null list as no list, returning 0 or nullptr, and freeing a null
    // variable is not counted as a rejected free.
    void nullStandsForNoList() {
        QCOMPARE(GetItemIDSize(nullptr), 0);
        QCOMPARE(GetNextItemID(nullptr), nullptr);
        QCOMPARE(GetItemIDCount(nullptr), 0);
        QCOMPARE(GetPidlSize(nullptr), 0);
        QCOMPARE(CopyPidl(nullptr), nullptr);
        QCOMPARE(GetItemIDAt(nullptr, 1), nullptr);
        QCOMPARE(GetParentPidl(static_cast<ConstPidl>(nullptr), true), nullptr);
        QCOMPARE(GetLastItemID(nullptr), nullptr);
        const qint64 rejected = GetMalloc().RejectedFrees();
        Pidl p = nullptr;
        FreePidl(p);
        QCOMPARE(p, nullptr);
        QCOMPARE(GetMalloc().RejectedFrees(), rejected);
    }

    void emptyList() {
        // The desktop's list is the empty list: just the terminator, 2 bytes, with no items.
        Pidl empty = GetSpecialFolderPidl(CSIDL_DESKTOP);
        QVERIFY(empty);
        QCOMPARE(ListBytes(empty), kEnd);
        QCOMPARE(GetItemIDCount(empty), 0);
        QCOMPARE(GetPidlSize(empty), 2);
        QCOMPARE(GetNextItemID(empty), nullptr);
        QCOMPARE(GetLastItemID(empty), nullptr);

        // Even for the empty list GetItemIDAt returns a new list, not the input pointer, holding
        // only the terminator.
        Pidl last = GetItemIDAt(empty, -1);
        QVERIFY(last && last != empty);
        QCOMPARE(ListBytes(last), kEnd);

        // The parent of the empty list is null unless allowDesktop is true, in which case it is a
        // new empty list.
        QCOMPARE(GetParentPidl(static_cast<ConstPidl>(empty), false), nullptr);
        Pidl parent = GetParentPidl(static_cast<ConstPidl>(empty), true);
        QVERIFY(parent && parent != empty);
        QCOMPARE(ListBytes(parent), kEnd);

        Pidl x = MakeList({kData1});
        // Joining the empty list with x gives a new copy of x, never x itself.
        Pidl joined = CombinePidls(static_cast<ConstPidl>(empty), x);
        QCOMPARE(ListBytes(joined), ListBytes(x));
        QVERIFY(joined != x);

        // Freed through pointers so each FreePidl also nulls its variable.
        for (Pidl* p : {&empty, &last, &parent, &x, &joined})
            FreePidl(*p);
    }

    // Only CSIDL_DESKTOP has a list here; any other value such as 5 gives nullptr.
    void otherSpecialFoldersAreUnknown() { QCOMPARE(GetSpecialFolderPidl(5), nullptr); }

    void twoItemListIsWalked() {
        Pidl list = MakeList({kData1, kData2});
        QCOMPARE(ListBytes(list), Item(kData1) + Item(kData2) + kEnd);
        // 20 + 14 bytes of items plus the 2-byte terminator gives 36.
        QCOMPARE(GetPidlSize(list), 36);
        QCOMPARE(GetItemIDCount(list), 2);
        QCOMPARE(GetItemIDSize(list), 20);
        ConstPidl second = GetNextItemID(list);
        // The next item starts right after the first, 20 bytes in; the terminator has size 0 and
        // no next item.
        QCOMPARE(second, list + 20);
        QCOMPARE(GetItemIDSize(second), 14);
        ConstPidl end = GetNextItemID(second);
        QCOMPARE(GetItemIDSize(end), 0);
        QCOMPARE(GetNextItemID(end), nullptr);
        QCOMPARE(GetLastItemID(list), second);
        FreePidl(list);
    }

    void itemAt_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expectedItem");
        // n counts from 1: 0 and negatives other than -1 give the first item, while -1 and
        // anything above the count give the last.
        QTest::newRow("second") << 2 << 2;
        QTest::newRow("-1 is the last") << -1 << 2;
        QTest::newRow("above the count is the last") << 5 << 2;
        QTest::newRow("0 is the first") << 0 << 1;
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("other negatives are the first") << -7 << 1;
    }
    void itemAt() {
        QFETCH(int, n);
        QFETCH(int, expectedItem);
        Pidl list = MakeList({kData1, kData2});
        Pidl one = GetItemIDAt(list, n);
        const QByteArray expected = Item(expectedItem == 1 ? kData1 : kData2) + kEnd;
        QCOMPARE(ListBytes(one), expected);
        // The result is a one-item list: 20 + 2 = 22 bytes for the first item, 14 + 2 = 16 for the
        // second.
        QCOMPARE(GetPidlSize(one), expectedItem == 1 ? 22 : 16);
        QVERIFY(GetMalloc().IsLive(list));  // the source stays the caller's
        FreePidl(one);
        FreePidl(list);
    }

    void parentOfTwoItems_data() {
        QTest::addColumn<bool>("freeSource");
        QTest::newRow("source kept") << false;
        QTest::newRow("source freed") << true;
    }
    void parentOfTwoItems() {
        QFETCH(bool, freeSource);
        Pidl list = MakeList({kData1, kData2});
        const Pidl original = list;
        // With freeSource the input is freed and the caller's variable set to null; the parent
        // keeps the first item, 20 + 2 = 22 bytes.
        Pidl parent = GetParentPidl(list, false, freeSource);
        QCOMPARE(ListBytes(parent), Item(kData1) + kEnd);
        QCOMPARE(GetPidlSize(parent), 22);
        QCOMPARE(list == nullptr, freeSource);
        QCOMPARE(GetMalloc().IsLive(original), !freeSource);
        FreePidl(parent);
        // A no-op when freeSource already nulled list.
        FreePidl(list);
    }

    void parentOfOneItemIsTheEmptyList() {
        Pidl list = MakeList({kData1});
        // Dropping the only item leaves the empty list, not nullptr.
        Pidl parent = GetParentPidl(static_cast<ConstPidl>(list), false);
        QCOMPARE(ListBytes(parent), kEnd);
        FreePidl(parent);
        FreePidl(list);
    }

    void parentOfTheEmptyListFreesOnlyOnSuccess() {
        // Allocations are zero-filled, so these 2 bytes already form an empty list.
        Pidl empty = AllocShellMemory(2);
        Pidl parent = GetParentPidl(empty, /*allowDesktop=*/false, /*freeSource=*/true);
        QCOMPARE(parent, nullptr);
        QVERIFY(empty != nullptr);  // nothing was copied, so nothing was freed
        QVERIFY(GetMalloc().IsLive(empty));
        // Once the parent is built, freeSource takes effect: the source is freed and its variable
        // nulled.
        parent = GetParentPidl(empty, /*allowDesktop=*/true, /*freeSource=*/true);
        QCOMPARE(ListBytes(parent), kEnd);
        QCOMPARE(empty, nullptr);
        FreePidl(parent);
    }

    void combine_data() {
        QTest::addColumn<bool>("free1");
        QTest::addColumn<bool>("free2");
        QTest::newRow("no freeing") << false << false;
        QTest::newRow("frees the first") << true << false;
        QTest::newRow("frees the second") << false << true;
        QTest::newRow("frees both") << true << true;
    }
    void combine() {
        QFETCH(bool, free1);
        QFETCH(bool, free2);
        Pidl a = MakeList({kData1});
        Pidl b = MakeList({kData2, kData1});
        const Pidl oldA = a;
        const Pidl oldB = b;
        // Unlike GetParentPidl, CombinePidls frees its inputs without nulling the caller's
        // variables, which is why each leftover is freed only when not freed here.
        Pidl joined = CombinePidls(a, b, free1, free2);
        // a's one item followed by b's two gives three items.
        QCOMPARE(ListBytes(joined), Item(kData1) + Item(kData2) + Item(kData1) + kEnd);
        QCOMPARE(GetItemIDCount(joined), 3);
        // The caller's variables keep their values, freed or not.
        QCOMPARE(a, oldA);
        QCOMPARE(b, oldB);
        QCOMPARE(GetMalloc().IsLive(a), !free1);
        QCOMPARE(GetMalloc().IsLive(b), !free2);
        if (!free1)
            FreePidl(a);
        if (!free2)
            FreePidl(b);
        FreePidl(joined);
    }

    void combineWithNullOrEmpty_data() {
        // 0 is a null list, 1 the empty list and 2 a one-item list; both inputs are freed by the
        // join.
        QTest::addColumn<int>("first");  // 0 null, 1 empty, 2 one item
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("items");
        QTest::newRow("null + X") << 0 << 2 << 1;
        QTest::newRow("X + null") << 2 << 0 << 1;
        QTest::newRow("empty + X") << 1 << 2 << 1;
        QTest::newRow("X + empty") << 2 << 1 << 1;
        QTest::newRow("null + null") << 0 << 0 << 0;
        QTest::newRow("empty + empty") << 1 << 1 << 0;
    }
    void combineWithNullOrEmpty() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, items);
        const auto make = [](int which) -> Pidl {
            return which == 0 ? nullptr : (which == 1 ? MakeList({}) : MakeList({kData2}));
        };
        Pidl a = make(first);
        Pidl b = make(second);
        Pidl joined = CombinePidls(a, b, true, true);
        // Null and empty inputs both add nothing, yet the join always returns a list, even for two
        // nulls.
        QCOMPARE(ListBytes(joined), items ? Item(kData2) + kEnd : kEnd);
        FreePidl(joined);
    }

    void freeNullsTheVariable() {
        Pidl p = MakeList({kData1});
        const Pidl old = p;
        FreePidl(p);
        QCOMPARE(p, nullptr);
        QVERIFY(!GetMalloc().IsLive(old));
        FreePidl(p);  // a null variable stays null, nothing freed
        QCOMPARE(p, nullptr);
    }

    void freeingAFreedListIsRefused() {
        // The join frees a but leaves its variable holding the old address.
        Pidl a = MakeList({kData1});
        Pidl b = MakeList({kData2});
        Pidl joined = CombinePidls(a, b, true, false);
        const qint64 rejected = GetMalloc().RejectedFrees();
        const qint64 frees = GetMalloc().FreeCount();
        // FreePidl sees the address is no longer live, refuses it and counts the refusal without
        // adding a free, yet still nulls the variable.
        FreePidl(a);  // still holds the address that the join freed
        QCOMPARE(a, nullptr);
        QCOMPARE(GetMalloc().RejectedFrees(), rejected + 1);
        QCOMPARE(GetMalloc().FreeCount(), frees);
        FreePidl(b);
        FreePidl(joined);
    }

    void allocationFailure_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("copy") << "copy";
        QTest::newRow("item at") << "itemAt";
        QTest::newRow("parent") << "parent";
        QTest::newRow("combine") << "combine";
        QTest::newRow("item id") << "makeItem";
    }
    void allocationFailure() {
        QFETCH(QString, operation);
        Pidl a = MakeList({kData1, kData2});
        Pidl b = MakeList({kData2});
        const Pidl oldA = a;
        const qint64 live = GetMalloc().LiveBlocks();
        // With failure set to 0 the next allocation fails, so the operation under test cannot
        // build its result.
        GetMalloc().FailAllocationsAfter(0);
        Pidl result = reinterpret_cast<Pidl>(1);
        if (operation == "copy")
            result = CopyPidl(a);
        else if (operation == "itemAt")
            result = GetItemIDAt(a, 2);
        else if (operation == "parent")
            result = GetParentPidl(a, true, /*freeSource=*/true);
        else if (operation == "combine")
            result = CombinePidls(a, b, true, true);
        else
            result = MakeItemID(ItemKind::FileSystem, "dossier");
        // Switched off right after the call, so only that one operation runs with failing
        // allocations.
        GetMalloc().FailAllocationsAfter(-1);
        QCOMPARE(result, nullptr);
        // Nothing was freed or kept: the inputs are whole and the count unchanged.
        QCOMPARE(a, oldA);
        QVERIFY(GetMalloc().IsLive(a));
        QVERIFY(GetMalloc().IsLive(b));
        QCOMPARE(GetMalloc().LiveBlocks(), live);
        QCOMPARE(ListBytes(a), Item(kData1) + Item(kData2) + kEnd);
        FreePidl(a);
        FreePidl(b);
    }

    void allocationIsZeroFilled() {
        Pidl p = AllocShellMemory(64);
        QVERIFY(p);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(p), 64), QByteArray(64, '\0'));
        FreePidl(p);
        // Zero and negative sizes allocate nothing.
        QCOMPARE(AllocShellMemory(0), nullptr);
        QCOMPARE(AllocShellMemory(-4), nullptr);
    }

    // Lists are not limited to 16-bit sizes: a deep folder's list stays whole.
    void listsLongerThan32767Bytes() {
        // 200 items of 198 data bytes are 200 bytes each, 40002 in all, far above 32767, so sizes
        // must be summed beyond a 16-bit range.
        std::vector<QByteArray> items;
        for (int i = 0; i < 200; ++i)
            items.push_back(QByteArray(198, static_cast<char>('a' + i % 26)));
        Pidl deep = MakeList(items);
        QCOMPARE(GetPidlSize(deep), 200 * 200 + 2);
        QCOMPARE(GetItemIDCount(deep), 200);
        Pidl copy = CopyPidl(deep);
        QCOMPARE(ListBytes(copy), ListBytes(deep));
        Pidl parent = GetParentPidl(static_cast<ConstPidl>(deep), false);
        QCOMPARE(GetItemIDCount(parent), 199);
        Pidl last = GetItemIDAt(deep, -1);
        QCOMPARE(ListBytes(last), Item(items.back()) + kEnd);
        for (Pidl* p : {&deep, &copy, &parent, &last})
            FreePidl(*p);
    }

    // An item that cannot hold its own size ends the list instead of being
    // walked into its neighbour's bytes.
    void malformedItemEndsTheList() {
        // The buffer is zero-filled, so the bytes after the malformed item are terminators.
        Pidl p = AllocShellMemory(8);
        // A size of 1 cannot even hold its own 2-byte size field, so the walk stops here: no next
        // item, a count of 0 and a list size of just 2.
        p[0] = 1;  // cb of 1
        p[1] = 0;
        p[2] = 5;
        QCOMPARE(GetNextItemID(p), nullptr);
        QCOMPARE(GetItemIDCount(p), 0);
        QCOMPARE(GetPidlSize(p), 2);
        FreePidl(p);
    }

    // Covers non-UTF-8 bytes, an empty name for the computer item, a 4096-byte volume path and the
    // longest name allowed.
    void itemData_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << int(ItemKind::FileSystem) << QByteArray("Documents");
        QTest::newRow("accents") << int(ItemKind::FileSystem) << QString("Été à l'école").toUtf8();
        QTest::newRow("backslash and bar") << int(ItemKind::FileSystem) << QByteArray("a\\b|c");
        QTest::newRow("not UTF-8") << int(ItemKind::FileSystem) << QByteArray("caf\xE9\xFF");
        QTest::newRow("255 bytes") << int(ItemKind::FileSystem) << QByteArray(255, 'n');
        QTest::newRow("home path") << int(ItemKind::Home) << QByteArray("/home/anne");
        QTest::newRow("computer") << int(ItemKind::Computer) << QByteArray();
        QTest::newRow("volume 4096 bytes")
            << int(ItemKind::Volume) << ("/" + QByteArray(4095, 'v'));
        QTest::newRow("largest name") << int(ItemKind::FileSystem) << QByteArray(kMaxItemName, 'z');
    }
    void itemData() {
        QFETCH(int, kind);
        QFETCH(QByteArray, name);
        Pidl item = MakeItemID(static_cast<ItemKind>(kind), name);
        QVERIFY(item);
        // The item size is the name length plus 3, e.g. 12 for "Documents", and kind and name come
        // back unchanged, byte for byte.
        QCOMPARE(GetItemIDSize(item), 3 + name.size());
        QCOMPARE(GetItemIDCount(item), 1);
        QCOMPARE(ItemKindOf(item), std::optional<ItemKind>(static_cast<ItemKind>(kind)));
        QCOMPARE(ItemNameOf(item), name);
        FreePidl(item);
    }

    void nameTooLongForOneItem() {
        // One byte over kMaxItemName gives nullptr rather than a truncated item.
        QCOMPARE(MakeItemID(ItemKind::FileSystem, QByteArray(kMaxItemName + 1, 'z')), nullptr);
    }

    void foreignItemsHaveNoKind() {
        // An item whose data was not made by MakeItemID yields no kind; an item with no data still
        // counts as an item but has no kind and an empty name.
        Pidl unknownKind = MakeList({QByteArray("\x09name", 5)});
        QCOMPARE(ItemKindOf(unknownKind), std::nullopt);
        Pidl noData = MakeList({QByteArray()});
        QCOMPARE(GetItemIDCount(noData), 1);
        QCOMPARE(ItemKindOf(noData), std::nullopt);
        QCOMPARE(ItemNameOf(noData), QByteArray());
        QCOMPARE(ItemKindOf(nullptr), std::nullopt);
        FreePidl(unknownKind);
        FreePidl(noData);
    }

    void entryNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QByteArray("a") << true;
        QTest::newRow("hidden") << QByteArray(".cache") << true;
        QTest::newRow("backslash") << QByteArray("a\\b") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("dot") << QByteArray(".") << false;
        QTest::newRow("dot dot") << QByteArray("..") << false;
        QTest::newRow("slash") << QByteArray("a/b") << false;
        QTest::newRow("nul") << QByteArray("a\0b", 3) << false;
    }
    // Backslashes and a leading dot are accepted; empty, ".", "..", a slash or a NUL byte are
    // rejected.
    void entryNames() {
        QFETCH(QByteArray, name);
        QFETCH(bool, valid);
        QCOMPARE(IsEntryName(name), valid);
    }

private:
    // Live block count at init, which cleanup must find again.
    qint64 m_live = 0;
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestItemIdList)
#include "test_itemidlist.moc"
