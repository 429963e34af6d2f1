// The whole client on the sample world, ended by a termination signal as a
// desktop logging out ends it: the orderly exit's log-out and close, once,
// with the extracted music files gone; and a signal while the client is
// still connecting. A runtime directory left by a killed run goes at the
// next start; a live run's and another user's stay.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ExitGame.h"
#include "app/FrameClock.h"
#include "app/MainFrame.h"
#include "app/QuillonApp.h"
#include "app/QuillonView.h"
#include "sampleworld/SampleWorld.h"
#include "platform/ExitSignals.h"
#include "platform/Process.h"
#include "social/MailWriteDlg.h"
#include "support/FakeServer.h"
#include "support/FieldLogIn.h"
#include "support/Harness.h"
#include "world/CharacterRecord.h"
#include "world/ObjLayer.h"

namespace {

constexpr uint16_t kId = 9;

bool Exists(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// A folder of files and links, and the folders in it one level down.
void RemoveTree(const std::string& dir)
{
    for (const std::string& name : Entries(dir)) {
        const std::string path = dir + "/" + name;
        struct stat st{};
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            for (const std::string& inner : Entries(path))
                ::unlink((path + "/" + inner).c_str());
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }
    ::rmdir(dir.c_str());
}

Bytes Field(uint8_t field, uint32_t value)
{
    Bytes b = {53, field};
    PutU32(b, value);
    return b;
}

}  // namespace

TEST(ExitSignal, OnTheFieldLogsOutOnceClosesAndTakesTheMusicFilesAlong)
{
    CHarness h{5000};
    CTestArchive archive{CSampleWorld::Builder(), false};
    Bytes record(436, 0);
    record[CharacterRecord::kHp] = 90;
    record[CharacterRecord::kMp] = 40;
    record[CharacterRecord::kLevel] = 5;
    ASSERT_TRUE(LogInToField(h, kId, 175, 298, record)) << h.Server().Failure();
    const std::string runtime = plat::ExistingRuntimeDir();
    ASSERT_FALSE(runtime.empty());
    ASSERT_EQ(Entries(runtime).size(), 10u);  // the music files
    // The writing form is up too: it goes with the game.
    OpenWritingDialog(false);
    ASSERT_EQ(h.Platform().forms.OpenCount(), 1);

    CObjLayer* layer = g_pView->m_pObjLayer;
    ASSERT_TRUE(layer->m_inField);
    ::raise(SIGTERM);
    h.Step();
    ASSERT_TRUE(IsExiting());
    const CharacterRecord& mine = layer->MyRecord();
    const Bytes logOut = Concat({{5, kId, 0}, Field(7, mine.U32(CharacterRecord::kGameTime)), Field(9, 90),
                                 Field(10, 40), {51, 'O'}});
    // The second signal of a desktop's log-out starts nothing more.
    ::raise(SIGHUP);
    ASSERT_TRUE(h.RunUntil([&] { return h.Quit(); }, 20000));
    for (int i = 0; i < 100 && !h.Server().ClientClosed(); ++i)
        h.Server().Pump();
    EXPECT_TRUE(h.Server().ClientClosed());
    // The log-out ends what the server got, and came once.
    const Bytes& all = h.Server().AllReceived();
    ASSERT_GE(all.size(), logOut.size());
    EXPECT_EQ(Bytes(all.end() - static_cast<std::ptrdiff_t>(logOut.size()), all.end()), logOut);
    EXPECT_EQ(std::search(all.begin(), all.end(), logOut.begin(), logOut.end()),
              all.end() - static_cast<std::ptrdiff_t>(logOut.size()));
    EXPECT_EQ(h.Platform().forms.OpenCount(), 0);
    EXPECT_FALSE(theApp.m_pMainWnd->IsWindow());

    theApp.ExitInstance();  // what main does once the loop has ended
    EXPECT_FALSE(Exists(runtime));
}

TEST(ExitSignal, WhileStillConnectingTheClientClosesWithoutALogOut)
{
    CHarness h{5000};
    CTestArchive archive{CSampleWorld::Builder(), false};
    ASSERT_TRUE(h.Start());
    ASSERT_FALSE(g_pView->m_bRunning);
    ::raise(SIGINT);
    ASSERT_TRUE(h.RunUntil([&] { return h.Quit(); }, 20000));
    EXPECT_EQ(g_gameFrameCount, 0u);
    EXPECT_TRUE(h.Server().AllReceived().empty());
    EXPECT_TRUE(h.Boxes().empty());
}

// Left by runs that were killed: this user's folders of processes that are
// gone, each with its files. A live process's folder, another user's, and a
// link to a folder stay, and so does what the link points at.
TEST(RuntimeDir, FoldersOfKilledRunsGoAtTheNextStart)
{
    char base[] = "/tmp/quorvel-stale-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    const char* savedXdg = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = savedXdg ? savedXdg : "";
    ::setenv("XDG_RUNTIME_DIR", base, 1);

    // A process that is gone, and one that lives until we let it go.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        char c;
        ::close(pipeFds[1]);
        while (::read(pipeFds[0], &c, 1) < 0) {
        }
        ::_exit(0);
    }
    ASSERT_GT(live, 0);
    ::close(pipeFds[0]);

    const std::string dir = std::string(base) + "/";
    const std::string uid = std::to_string(::getuid());
    const std::string stale = dir + "quorvel-" + uid + "-" + std::to_string(gone);
    const std::string alive = dir + "quorvel-" + uid + "-" + std::to_string(live);
    const std::string otherUser = dir + "quorvel-" + std::to_string(::getuid() + 1) + "-" + std::to_string(gone);
    const std::string target = dir + "elsewhere";
    const std::string link = dir + "quorvel-" + uid + "-" + std::to_string(gone) + "0";
    for (const std::string& d : {stale, alive, otherUser, target}) {
        ASSERT_EQ(::mkdir(d.c_str(), 0700), 0) << d;
        for (const char* name : {"/Ext.mid", "/Outer.mid"}) {
            std::FILE* f = std::fopen((d + name).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
    }
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    plat::RemoveStaleRuntimeDirs();
    EXPECT_FALSE(Exists(stale));
    EXPECT_TRUE(Exists(alive + "/Ext.mid"));
    EXPECT_TRUE(Exists(otherUser + "/Ext.mid"));
    EXPECT_TRUE(Exists(link));
    EXPECT_TRUE(Exists(target + "/Ext.mid"));

    ::close(pipeFds[1]);
    ::waitpid(live, nullptr, 0);
    if (savedXdg)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    RemoveTree(base);
}
