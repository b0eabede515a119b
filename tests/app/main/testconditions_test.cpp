/*
 * Checks how the four stored test conditions are read from and written to type.at, and how the
 * data files present limit them. ScanConditionFiles reports which data exist; ConditionsChoice
 * takes that report, corrects the stored items in Open, and corrects them again as selections
 * change. Open also takes the caller's treatment by reference, so the tests watch both values.
 */
#include "app/main/testconditions.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

using namespace quelmora;
using quelmora::testing::TempFolder;

TEST(TestConditions, TypeFileReadAndWritten)
{
    struct Case
    {
        const char* content;
        TypeItems items;
    };
    // Commas separate numbers as blanks do. In "7, -2, 0, 9" the nonzero 7 and -2 become 1, while
    // 9 falls outside the treatments 0 to 4 and becomes 0.
    const Case cases[] = {
        { " 1  1  0  4 \r\n", { 1, 1, 0, 4 } }, { "7, -2, 0, 9\n", { 1, 1, 0, 0 } }, // out of range
        { " 0  0  1  -1 ", { 0, 0, 1, 0 } }, { "0 0", { 0, 0, 0, 0 } }, // short: unreadable
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("type.at", c.content);
        EXPECT_EQ(ReadTypeItems(folder.path()), c.items) << c.content;
    }
    TempFolder folder;
    EXPECT_EQ(ReadTypeItems(folder.path()), TypeItems {});
    WriteTypeItems(folder.path(), { 0, 0, 0, 3 });
    EXPECT_EQ(folder.Read("type.at"), " 0  0  0  3 \r\n");
}

TEST(TestConditions, ChoicesFollowTheDataFiles)
{
    TempFolder folder;
    folder.Write("dd_p.at", "");
    folder.Write("dd_r.at", "1\r\n");
    folder.Write("dqstep.at", "");
    const ConditionFiles files = ScanConditionFiles(folder.path());
    EXPECT_FALSE(files.PumpDrawdowns);
    EXPECT_FALSE(folder.Exists("dd_p.at")); // an empty table is deleted
    EXPECT_TRUE(files.RecovDrawdowns);
    EXPECT_FALSE(files.RateTable);
    EXPECT_FALSE(files.RateSteps);
    // Unlike the empty drawdown table, an empty step file stays on disk, though it counts as no
    // steps.
    EXPECT_TRUE(folder.Exists("dqstep.at"));

    // No pumping drawdowns: treatment 0 becomes 1, for the test too.
    int treatment = 0;
    ConditionsChoice noPumping(files, "Theis", 2);
    noPumping.Open({ 1, 0, 1, 0 }, treatment);
    EXPECT_EQ(treatment, 1);
    EXPECT_EQ(noPumping.Items(), (TypeItems { 1, 0, 1, 1 }));
    EXPECT_FALSE(noPumping.TreatmentEnabled(0));
    EXPECT_FALSE(noPumping.TreatmentEnabled(4));
    EXPECT_FALSE(noPumping.VariableEnabled());
    EXPECT_TRUE(noPumping.DelayEnabled());

    // No recovery: only pumping, whatever was stored.
    treatment = 2;
    ConditionsChoice noRecovery({ true, false, true, true }, "Theis-I", 1);
    noRecovery.Open({ 1, 0, 1, 2 }, treatment);
    // The caller's 2 is corrected together with the stored items.
    EXPECT_EQ(treatment, 0);
    EXPECT_EQ(noRecovery.Items(), (TypeItems { 0, 0, 0, 0 }));
    EXPECT_FALSE(noRecovery.MultiEnabled());
    EXPECT_FALSE(noRecovery.DelayEnabled());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(noRecovery.TreatmentEnabled(i));

    // Variable rate: the recovery treatments go, pumping and recovery stays.
    treatment = 3;
    ConditionsChoice all({ true, true, true, false }, "Theis", 3);
    all.Open({ 1, 0, 1, 3 }, treatment);
    EXPECT_TRUE(all.DelayEnabled());
    all.SelectRate(1);
    // Treatment 3 does not survive the change to variable rate; it falls back to 0.
    EXPECT_EQ(all.Items().Treatment, 0);
    EXPECT_FALSE(all.TreatmentEnabled(3));
    EXPECT_TRUE(all.TreatmentEnabled(4));
    EXPECT_FALSE(all.DelayEnabled());
    EXPECT_TRUE(all.WarnMissingSteps());
    all.SelectRate(0);
    all.SelectWells(0);
    all.SelectTreatment(3);
    // The third item, which no call sets after Open, is still 1 after the change to variable rate
    // and back.
    EXPECT_EQ(TypeItemsText(all.Items()), " 0  0  1  3 \r\n");
    EXPECT_EQ(treatment, 3);
}
