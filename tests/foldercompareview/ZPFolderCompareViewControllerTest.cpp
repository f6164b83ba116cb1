/*
 * Checks what the comparison view shows and does when nothing on disk goes wrong. A typical test
 * compares the sample folders, calls the method behind a button or changes a setting, waits until
 * the view is idle, and then reads the widgets, the disk and the shared history. Dialogs and file
 * choosers are answered by a ModalAnswers object, whose answers must be queued before the call
 * that opens the window. The history size tells the runs apart: a requested comparison and the one
 * after a copy add an entry, while a run caused by a changed setting doesn't.
 */
#include "ZPFolderViewTestSupport.h"

namespace {

TEST_F(FolderCompareViewTest, a_comparison_fills_rows_filter_counts_legend_net_size_and_history)
{
    // Attached before the comparison so that it watches the model while rows are filled in; in
    // fatal mode a broken model rule ends the whole program.
    QAbstractItemModelTester tester(m_view.rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    compareSample();
    EXPECT_FALSE(m_view.isShowingEmptyState());
    // Folders come before files at each level, and a folder's children follow it directly.
    EXPECT_EQ(shownNames(), QStringList({QStringLiteral("docs"), QStringLiteral("docs/notes.txt"),
                                         QStringLiteral("only"), QStringLiteral("only/x.bin"), QStringLiteral("a.txt"),
                                         QStringLiteral("r.txt"), QStringLiteral("same.txt")}));
    // Seven rows but a total of 5: 1 different, 1 left only, 1 right only and 2 identical. A
    // folder and the single file in it are therefore not both counted.
    EXPECT_EQ(filterTitles(), QStringList({QStringLiteral("All  5"), QStringLiteral("Different  1"),
                                           QStringLiteral("Left only  1"), QStringLiteral("Right only  1")}));
    EXPECT_EQ(m_view.filterButtons().at(0)->zpStyle(), ZPButton::kMutedAccentStyle);
    EXPECT_TRUE(m_view.legendLabel()->text().contains(QStringLiteral("2 identical")));
    EXPECT_TRUE(m_view.legendLabel()->text().contains(QStringLiteral("1 right only")));
    // Right minus left: a.txt gives 12 - 10 = +2, r.txt adds 5 and only/x.bin takes away 4, which
    // makes +3.
    EXPECT_EQ(m_view.netSizeLabel()->text(), QStringLiteral("Net size change: +3 B"));
    EXPECT_TRUE(m_view.exportButton()->isEnabled());
    ASSERT_EQ(ZPHistoryStore::shared()->items().size(), 1);
    EXPECT_EQ(ZPHistoryStore::shared()->items().at(0).kind(), ZPHistoryItem::kFolderCompareKind);
    EXPECT_EQ(ZPHistoryStore::shared()->items().at(0).paths(), QStringList({left(), right()}));
    EXPECT_EQ(ZPHistoryStore::shared()->items().at(0).title(), QStringLiteral("left — right"));
}

TEST_F(FolderCompareViewTest, cells_show_not_present_and_sizes_per_side)
{
    compareSample();
    const ZPFolderRowModel *model = m_view.rowModel();
    // Rows are found by path, so these checks don't depend on the sort order.
    const int onlyRow = int(shownNames().indexOf(QStringLiteral("only/x.bin")));
    EXPECT_EQ(model->index(onlyRow, ZPFolderRowModel::kLeftNameColumn).data().toString(), QStringLiteral("x.bin"));
    EXPECT_EQ(model->index(onlyRow, ZPFolderRowModel::kLeftSizeColumn).data().toString(), QStringLiteral("4 B"));
    EXPECT_EQ(model->index(onlyRow, ZPFolderRowModel::kRightNameColumn).data().toString(),
              QStringLiteral("Not present"));
    // The absent side says so in its name cell only; its size cell stays blank.
    EXPECT_EQ(model->index(onlyRow, ZPFolderRowModel::kRightSizeColumn).data().toString(), QString());
    const int docsRow = int(shownNames().indexOf(QStringLiteral("docs")));
    // Folders have no size of their own in the table, even when both sides hold them.
    EXPECT_EQ(model->index(docsRow, ZPFolderRowModel::kLeftSizeColumn).data().toString(), QString());
}

TEST_F(FolderCompareViewTest, filters_and_search_rebuild_the_rows_and_highlight_the_matching_copy)
{
    compareSample();
    m_view.filterClicked(ZPFolderFilter::LeftOnly);
    EXPECT_EQ(shownNames(), QStringList({QStringLiteral("only"), QStringLiteral("only/x.bin")}));
    // Left only files can go only to the right, so that copy button is the one made prominent.
    EXPECT_EQ(m_view.rightCopyButton()->zpStyle(), ZPButton::kPrimaryStyle);
    EXPECT_EQ(m_view.leftCopyButton()->zpStyle(), ZPButton::kStandardStyle);
    // Buttons stand in the order of the titles: 0 is All and 2 is Left only.
    EXPECT_EQ(m_view.filterButtons().at(2)->zpStyle(), ZPButton::kMutedAccentStyle);
    EXPECT_EQ(m_view.filterButtons().at(0)->zpStyle(), ZPButton::kQuietStyle);

    m_view.filterClicked(ZPFolderFilter::All);
    m_view.searchField()->setText(QStringLiteral("NOTES"));
    // The search ignores case. The folder named only stays although nothing in it matches, because
    // under All a search drops files, not the folders at listed levels.
    EXPECT_EQ(shownNames(), QStringList({QStringLiteral("docs"), QStringLiteral("docs/notes.txt"),
                                         QStringLiteral("only")}));
    m_view.filterClicked(ZPFolderFilter::RightOnly);
    EXPECT_EQ(m_view.leftCopyButton()->zpStyle(), ZPButton::kPrimaryStyle);
    // The search text survives the change of filter: r.txt is right only but doesn't contain the
    // word.
    EXPECT_TRUE(shownNames().isEmpty());
}

TEST_F(FolderCompareViewTest, double_click_toggles_folders_opens_pairs_and_ignores_one_sided_files)
{
    compareSample();
    QList<QUrl> opened;
    m_view.openFileCompareHandler = [&opened](const QUrl &leftFile, const QUrl &rightFile) {
        opened = {leftFile, rightFile};
    };
    // The row is looked up again before each double click, since closing a folder shifts the rows
    // below it.
    m_view.doubleClicked(int(shownNames().indexOf(QStringLiteral("docs"))));
    EXPECT_FALSE(shownNames().contains(QStringLiteral("docs/notes.txt")));
    m_view.doubleClicked(int(shownNames().indexOf(QStringLiteral("docs"))));
    EXPECT_TRUE(shownNames().contains(QStringLiteral("docs/notes.txt")));

    m_view.doubleClicked(int(shownNames().indexOf(QStringLiteral("only/x.bin"))));
    // x.bin has no right file to pair with, so the handler must not have been called yet; the list
    // is still in its first state.
    EXPECT_TRUE(opened.isEmpty());
    m_view.doubleClicked(int(shownNames().indexOf(QStringLiteral("a.txt"))));
    EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(left() + QStringLiteral("/a.txt")),
                                   QUrl::fromLocalFile(right() + QStringLiteral("/a.txt"))}));
}

TEST_F(FolderCompareViewTest, the_selection_label_counts_selected_rows_without_a_singular_form)
{
    compareSample();
    EXPECT_EQ(m_view.selectionLabel()->text(), QStringLiteral("0 items selected"));
    m_view.tableView()->selectRow(0);
    EXPECT_EQ(m_view.selectionLabel()->text(), QStringLiteral("1 items selected"));
    // Changing the filter rebuilds the rows, and the selection goes with the old ones.
    m_view.filterClicked(ZPFolderFilter::Different);
    EXPECT_EQ(m_view.selectionLabel()->text(), QStringLiteral("0 items selected"));
}

// Needs no fixture because the text comes from a static function. 2048 bytes read as 2.00 KB, so a
// KB is 1024 bytes, and the sign is the typographic minus U+2212, not a hyphen.
TEST(FolderCompareViewTexts, net_size_uses_the_minus_sign_and_plus_for_zero)
{
    EXPECT_EQ(ZPFolderCompareViewController::netSizeText(-2048), QStringLiteral("Net size change: \u22122.00 KB"));
    EXPECT_EQ(ZPFolderCompareViewController::netSizeText(0), QStringLiteral("Net size change: +0 B"));
}

TEST_F(FolderCompareViewTest, copy_to_right_confirms_copies_compares_again_and_records_history)
{
    compareSample();
    ModalAnswers answers;
    answers.dialog(true);
    m_view.copyToRight();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen.at(0).title, QStringLiteral("Copy Left Only Files?"));
    EXPECT_TRUE(QFile::exists(right() + QStringLiteral("/only/x.bin")));
    // The copy is followed by a new comparison, which is why the count drops to 0 and the history
    // grows to 2 without a further call here.
    EXPECT_EQ(m_view.result()->leftOnlyCount, 0);
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 2);
}

TEST_F(FolderCompareViewTest, copy_to_left_brings_right_only_files_over)
{
    compareSample();
    ModalAnswers answers;
    answers.dialog(true);
    m_view.copyToLeft();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(answers.seen.at(0).title, QStringLiteral("Copy Right Only Files?"));
    EXPECT_TRUE(QFile::exists(left() + QStringLiteral("/r.txt")));
    // The mirror of the copy to the right: r.txt now exists on both sides, so the new comparison
    // has no right only entry.
    EXPECT_EQ(m_view.result()->rightOnlyCount, 0);
}

TEST_F(FolderCompareViewTest, cancelling_the_confirmation_copies_nothing)
{
    compareSample();
    ModalAnswers answers;
    answers.dialog(false);
    m_view.copyToRight();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(QFile::exists(right() + QStringLiteral("/only")));
    // Declining also skips the new comparison, so the one entry from compareSample remains.
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);
}

TEST_F(FolderCompareViewTest, nothing_to_copy_is_said_and_nothing_changes)
{
    // Equal content on both sides leaves no one-sided file in either direction.
    m_tree.write(QStringLiteral("left/a.txt"), "a");
    m_tree.write(QStringLiteral("right/a.txt"), "a");
    m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()));
    ASSERT_TRUE(waitUntilIdle());
    ModalAnswers answers;
    answers.dialog(true);
    m_view.copyToLeft();
    // No wait stands between the call and this check: copyToLeft returns only after its message
    // has been answered. The same holds for exporting without a result.
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen.at(0).title, QStringLiteral("Nothing to Copy"));
    EXPECT_EQ(answers.seen.at(0).message,
              QStringLiteral("There are no Right only files to copy from the right folder to the left folder."));
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);
}

TEST_F(FolderCompareViewTest, merging_twice_makes_a_second_folder_with_the_number_and_reveals_each)
{
    compareSample();
    const QString destination = m_tree.makeFolder(QStringLiteral("out"));
    for (int round = 0; round < 2; ++round) {
        // A new object for each round starts with an empty seen list, so index 0 is that round's
        // confirmation.
        ModalAnswers answers;
        answers.dialog(true);
        answers.chooser(destination);
        m_view.mergeSelection();
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_TRUE(answers.allAnswered());
        EXPECT_EQ(answers.seen.at(0).title, QStringLiteral("Merge Folders?"));
    }
    // The two a.txt files differ, so the merged folder takes the right one under a name that tells
    // where it came from.
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/left-right-merged/a (from right).txt")));
    // The first merged folder is left alone; the second round finds its name taken and adds the
    // number 2.
    EXPECT_TRUE(QFile::exists(destination + QStringLiteral("/left-right-merged 2/only/x.bin")));
    EXPECT_EQ(m_revealed, QStringList({destination + QStringLiteral("/left-right-merged"),
                                       destination + QStringLiteral("/left-right-merged 2")}));
    // Merging writes outside both compared folders, and neither round adds to the history.
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);
}

TEST_F(FolderCompareViewTest, export_writes_the_pdf_report_and_reveals_it)
{
    compareSample();
    // This path doesn't exist yet; the chooser answer splits it into a folder and a file name.
    const QString pdf = m_tree.path(QStringLiteral("left-right-compare.pdf"));
    ModalAnswers answers;
    answers.chooser(pdf);
    m_view.exportResult();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(m_revealed, QStringList({pdf}));
    QProcess process;
    // Reads the text of page 1 only and sends it to standard output. The pdftotext program must be
    // installed, or the wait below returns false and the test fails.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                   QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString firstPage = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Zephyne Folder Compare")));
    EXPECT_TRUE(firstPage.contains(QStringLiteral("only/x.bin")));
}

TEST_F(FolderCompareViewTest, export_without_a_result_says_there_is_nothing_to_export)
{
    ModalAnswers answers;
    answers.dialog(true);
    m_view.exportResult();
    ASSERT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(answers.seen.at(0).title, QStringLiteral("Nothing to Export"));
}

TEST_F(FolderCompareViewTest, a_slower_earlier_comparison_is_dropped)
{
    // 3000 extra files make the first comparison slow enough to be still under way when the second
    // one starts.
    for (int index = 0; index < 3000; ++index)
        m_tree.write(QStringLiteral("big/f%1.txt").arg(index), "x");
    writeSampleFolders();
    m_view.compareLeftURL(QUrl::fromLocalFile(m_tree.path(QStringLiteral("big"))), QUrl::fromLocalFile(right()));
    m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()));
    ASSERT_TRUE(waitUntilIdle());
    // Idle speaks for the newer comparison only. Draining the pool lets the older job end, and
    // processing events delivers what it may have posted, so a late result would show up in the
    // checks below.
    ZPBackgroundRunner::pool()->waitForDone(20000);
    QCoreApplication::processEvents();
    // Five is the total of the sample folders; a result from the big folder would be in the
    // thousands.
    EXPECT_EQ(m_view.result()->totalCount, 5);
    ASSERT_EQ(ZPHistoryStore::shared()->items().size(), 1);
    EXPECT_EQ(ZPHistoryStore::shared()->items().at(0).paths().at(0), left());
}

TEST_F(FolderCompareViewTest, changing_include_hidden_compares_again_without_a_history_entry)
{
    compareSample();
    // Added after the first comparison, so only a new run with hidden files included can find it.
    m_tree.write(QStringLiteral("left/.hidden"), "h");
    ZPAppSettings *settings = ZPAppSettings::shared();
    settings->setIncludeHiddenFiles(true);
    settings->save();
    ASSERT_TRUE(waitUntilIdle());
    // The folder named only plus .hidden make 2.
    EXPECT_EQ(m_view.result()->leftOnlyCount, 2);
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);
    // The settings object is shared by the whole process, so it is put back for the tests that
    // follow.
    settings->setIncludeHiddenFiles(false);
    settings->save();
    ASSERT_TRUE(waitUntilIdle());
}

TEST_F(FolderCompareViewTest, choosing_the_left_folder_waits_for_the_right_one_then_compares)
{
    writeSampleFolders();
    ModalAnswers answers;
    answers.chooser(left());
    m_view.pickSide(true);
    EXPECT_EQ(m_view.leftPathBar()->path(), left());
    EXPECT_FALSE(m_view.isBusy());
    // One chosen side starts nothing: the view neither becomes busy nor holds a result until the
    // other side is known.
    EXPECT_FALSE(m_view.result().has_value());
    answers.chooser(right());
    m_view.pickSide(false);
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(m_view.result().has_value());
    EXPECT_EQ(m_view.result()->totalCount, 5);
    // Choosing a folder also stores a bookmark for it, which can be looked up by path.
    EXPECT_FALSE(ZPBookmarkStore::shared()->locationForPath(right()).isEmpty());
}

TEST_F(FolderCompareViewTest, the_content_switch_tells_equal_sizes_apart_and_is_remembered)
{
    // Both files hold 3 bytes, so a comparison by size alone takes them for identical.
    m_tree.write(QStringLiteral("left/a.txt"), "abc");
    m_tree.write(QStringLiteral("right/a.txt"), "xyz");
    m_view.compareLeftURL(QUrl::fromLocalFile(left()), QUrl::fromLocalFile(right()));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(m_view.contentSwitch()->isChecked());
    EXPECT_EQ(m_view.result()->identicalCount, 1);

    m_view.contentSwitch()->click();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(ZPAppSettings::shared()->compareFolderContents());
    EXPECT_EQ(m_view.result()->differentCount, 1);
    // Turning the switch compares the same pair again but adds no history entry.
    EXPECT_EQ(ZPHistoryStore::shared()->items().size(), 1);

    // A click on the title acts like one on the switch itself. It also turns the shared setting
    // off again for later tests.
    QTest::mouseClick(m_view.contentSwitchTitle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(ZPAppSettings::shared()->compareFolderContents());
    EXPECT_EQ(m_view.result()->identicalCount, 1);
}

TEST_F(FolderCompareViewTest, the_empty_state_clears_the_result_and_disables_export)
{
    compareSample();
    QString title;
    // Set after the comparison, so the title caught here can only come from the empty state.
    m_view.titleHandler = [&title](const QString &shown) { title = shown; };
    m_view.presentEmptyState();
    EXPECT_TRUE(m_view.isShowingEmptyState());
    EXPECT_FALSE(m_view.result().has_value());
    EXPECT_FALSE(m_view.exportButton()->isEnabled());
    EXPECT_EQ(title, QStringLiteral("Folder Compare"));
}

} // namespace
