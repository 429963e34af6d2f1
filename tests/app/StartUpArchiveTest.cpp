/*
 * Starts the client through the harness and checks that the outer archive and the nested one
 * inside it are both open once start-up succeeds, and that an empty archive, or a nested one with
 * a damaged index, ends start-up with one message box and a non-zero exit code.
 */
#include <gtest/gtest.h>

#include "app/QuillonApp.h"
#include "core/ResFile.h"
#include "fixtures/TestArchive.h"
#include "support/Harness.h"

TEST(StartUpArchive, OpensBothArchivesBeforeTheFrame)
{
    CHarness h;
    ASSERT_TRUE(h.Start());
    EXPECT_GE(ResBindOpen("item.obr"), 0);
    EXPECT_GE(ResOpen("insult.txt"), 0);
    EXPECT_TRUE(h.Boxes().empty());
}

TEST(StartUpArchive, MissingArchiveEndsWithAnError)
{
    CTestArchive archive(Bytes{}, false);
    CHarness h;
    EXPECT_FALSE(h.Start());
    EXPECT_NE(theApp.m_startExitCode, 0);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].caption, "Error~");
    EXPECT_EQ(h.Boxes()[0].text, "Data file not found!");
    // theApp is one global object, so its exit code is put back for the tests that follow.
    theApp.m_startExitCode = 0;
}

TEST(StartUpArchive, DamagedNestedArchiveEndsWithAnError)
{
    CArchiveBuilder b = CTestArchive::MinimalGame();
    b.Nested().Damage().badIndexMagic = true;
    CTestArchive archive(b, false);
    CHarness h;
    EXPECT_FALSE(h.Start());
    EXPECT_NE(theApp.m_startExitCode, 0);
    ASSERT_EQ(h.Boxes().size(), 1u);
    EXPECT_EQ(h.Boxes()[0].text, "Bind Data file not found!");
    theApp.m_startExitCode = 0;
}
