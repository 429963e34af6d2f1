// The sample world: its generator writes the same bytes on every run and
// the real binary starts on the generator's file (PlayThroughTest plays it),
// with scripts/run's update of its settings keeping what the client saved;
// a new character is made on it; every stage loads, its ways on open ground,
// and the slime's battles are fought in its sight; every item sells for half
// its price; every wanderer's greeting fits his profile.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandRing.h"
#include "app/ExitGame.h"
#include "app/FrameClock.h"
#include "app/QuillonView.h"
#include "colony/SimColony.h"
#include "core/TextLayer.h"
#include "core/ResFile.h"
#include "sampleworld/SampleWorld.h"
#include "fixtures/TempDir.h"
#include "intro/IntroLayer.h"
#include "platform/Crt.h"
#include "platform/Settings.h"
#include "rules/CalcData.h"
#include "rules/ItemData.h"
#include "support/ClientProcess.h"
#include "demoserver/DemoBattle.h"
#include "demoserver/DemoServer.h"
#include "support/Harness.h"
#include "support/SampleTown.h"
#include "ui/WidgetContainer.h"
#include "windows/DaradirUzedo.h"
#include "windows/SystemWindows.h"
#include "windows/UiService.h"
#include "world/BGLayer.h"
#include "world/Character.h"
#include "world/MapGrid.h"
#include "world/Npc.h"
#include "world/ObjLayer.h"
#include "world/StageLoader.h"
#include "world/StageTables.h"
#include "world/TileGeometry.h"

namespace {

constexpr const char* kServerKey = "Software\\Brennix\\Quorvel\\Server";

// A program's exit status (-1 when it could not be run).
int RunProgram(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunGenerator(const std::vector<std::string>& args)
{
    std::vector<std::string> words = {QUORVEL_SAMPLE_WORLD_TOOL};
    words.insert(words.end(), args.begin(), args.end());
    return RunProgram(words);
}

// scripts/run's update of a settings file: the demo server's host and its
// three ports.
int UpdateServerSettings(const std::string& file, uint16_t port, uint16_t board, uint16_t mail)
{
    return RunProgram({"/bin/bash", "-c", ". \"$0/scripts/lib/settings.sh\" && update_server_settings \"$@\"",
                       QUORVEL_SOURCE_DIR, file, "127.0.0.1", std::to_string(port), std::to_string(board),
                       std::to_string(mail)});
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SampleWorldGenerator, WritesTheSameBytesOnEveryRun)
{
    CTempDir a, b;
    ASSERT_EQ(RunGenerator({a.File("world")}), 0);
    ASSERT_EQ(RunGenerator({b.File("world")}), 0);
    const std::string first = ReadFile(a.File("world/Resource.dat"));
    ASSERT_GT(first.size(), 100000u);
    EXPECT_TRUE(first == ReadFile(b.File("world/Resource.dat")));
    const Bytes inProcess = CSampleWorld::Archive();
    EXPECT_TRUE(first == std::string(inProcess.begin(), inProcess.end())) << "the tool writes the fixture's bytes";
    EXPECT_TRUE(ReadFile(a.File("world/Resource.dat.part")).empty());
    // Again over an existing file: the same.
    ASSERT_EQ(RunGenerator({a.File("world")}), 0);
    EXPECT_TRUE(first == ReadFile(a.File("world/Resource.dat")));

    EXPECT_EQ(RunGenerator({}), 2);
    EXPECT_EQ(RunGenerator({a.File("x"), a.File("y")}), 2);
    EXPECT_EQ(RunGenerator({"/proc/no-such-place/world"}), 1);

    // Names are found by bisection without regard to case: the file and its
    // bound archive hold each name once, and the writer refuses a second.
    const Bytes file(first.begin(), first.end());
    auto u32 = [&](size_t at) {
        return at + 4 <= file.size() ? static_cast<uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                                             static_cast<uint32_t>(file[at + 3]) << 24)
                                     : 0u;
    };
    uint32_t bindAt = 0;
    for (const size_t base : {size_t{0}, size_t{1}}) {
        const size_t start = base ? bindAt : 0;
        const uint32_t count = u32(start + 11), index = u32(start + 15);
        ASSERT_GT(count, 0u);
        ASSERT_LE(start + index + 8 + size_t{count} * 48, file.size());
        std::set<std::string> names;
        for (uint32_t i = 0; i < count; ++i) {
            const size_t entry = start + index + 8 + size_t{i} * 48;
            std::string name(reinterpret_cast<const char*>(&file[entry + 1]));
            if (!base && name == "bindfile.dat")
                bindAt = u32(entry + 24);
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
        }
        ASSERT_NE(bindAt, 0u);
    }
    CArchiveBuilder world = CSampleWorld::Builder();
    EXPECT_THROW(world.Add("BANK.SLR", Bytes{}), std::invalid_argument);
    EXPECT_THROW(world.Nested().Add("Weapon01.bin", Bytes{}), std::invalid_argument);
}

// The real binary under SDL's invisible drivers on the generator's file,
// with a settings file that the client left from an earlier start (in a
// window) and that scripts/run's update points at the demo server: the
// start-up checks pass, the demo server is reached, the client is still up
// two seconds into the log-in screen, and the window is still chosen.
TEST(SampleWorldClient, RealClientStartsOnTheGeneratedFile)
{
    CTempDir dir;
    ASSERT_EQ(RunGenerator({dir.Path()}), 0);
    CDemoServer server;
    ASSERT_TRUE(server.Listening());
    const std::string settingsFile = dir.File("quorvel/settings.ini");
    const std::pair<const char*, uint32_t> window[] = {{"Window_Position_FS", 0},    {"Window_Position_LEFT", 100},
                                                       {"Window_Position_TOP", 80},  {"Window_Position_RIGHT", 899},
                                                       {"Window_Position_BOTTOM", 679}};
    {
        plat::CFileSettings earlier(settingsFile);
        for (const auto& [name, value] : window)
            earlier.SetDword("Software\\Brennix\\Quorvel", name, value);
        earlier.SetString(kServerKey, "Host", "192.0.2.1");
        earlier.SetDword(kServerKey, "Port", 8020);
    }
    ASSERT_EQ(UpdateServerSettings(settingsFile, server.Port(), 1, 2), 0);
    const std::string errPath = dir.File("stderr.txt");
    const pid_t pid = SpawnClient(dir, errPath, true);
    ASSERT_GT(pid, 0);
    auto pump = [&](int ms) {
        int status = 0;
        for (int i = 0; i < ms / 5; ++i) {
            server.Pump();
            SleepMs(5);
            if (waitpid(pid, &status, WNOHANG) == pid)
                return false;
        }
        return true;
    };
    bool up = true;
    for (int i = 0; i < 200 && up && !(server.Accepted() && ReadFile(errPath).find("loading 102") != std::string::npos);
         ++i)
        up = pump(100);
    if (up)
        up = pump(2000);
    int status = 0;
    if (up) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    const std::string err = ReadFile(errPath);
    EXPECT_TRUE(up) << "the client stopped by itself:\n" << err;
    EXPECT_TRUE(server.Accepted());
    EXPECT_NE(err.find("loading 102"), std::string::npos) << err;
    // A message box would have been written to the terminal too.
    EXPECT_EQ(err.find('['), std::string::npos) << err;
    plat::CFileSettings after(settingsFile);
    for (const auto& [name, value] : window)
        EXPECT_EQ(after.GetDword("Software\\Brennix\\Quorvel", name), value) << name;
    EXPECT_EQ(after.GetString(kServerKey, "Host"), "127.0.0.1");
    EXPECT_EQ(after.GetDword(kServerKey, "Port"), server.Port());
}

// scripts/run's update of the sample world's settings file sets the demo
// server's host and ports under the server key, where the client reads
// them, and leaves every other line as it was, byte for byte: the file is
// made when missing; a section or name in another case, a line ended by CR
// LF, a comment, a second section of the same key, a name the client does
// not know and a file that does not end its last line are taken as the
// client takes them.
TEST(SampleWorldRun, TheServerIsSetAndEveryOtherSettingKept)
{
    const std::string server = "[Software\\Brennix\\Quorvel\\Server]\n";
    const std::string values = "Host=sz:127.0.0.1\nPort=dword:8100\nBoardPort=dword:8101\nMailPort=dword:8102\n";
    const struct {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"no file", "", server + values},
        {"the client's own file",
         "[Control Panel\\International]\nLocale=sz:00000412\n\n[Software\\Brennix\\Quorvel]\ndefault=dword:0\n"
         "Window_Position_FS=dword:0\n\n" +
             server + "Host=sz:10.1.2.3\nPort=dword:8020\n\n",
         "[Control Panel\\International]\nLocale=sz:00000412\n\n[Software\\Brennix\\Quorvel]\ndefault=dword:0\n"
         "Window_Position_FS=dword:0\n\n" +
             server + values + "\n"},
        {"written by hand",
         "Port=dword:1\n[software\\brennix\\quorvel\\SERVER]\r\nBoardHost=sz:127.0.0.1\r\nPORT=dword:7\r\n; mine\n\n"
         "[Software\\Brennix\\Quorvel]\nWindow_Position_FS=dword:0\n" +
             server + "mailport=dword:9",
         "Port=dword:1\n[software\\brennix\\quorvel\\SERVER]\r\nBoardHost=sz:127.0.0.1\r\nPORT=dword:8100\r\n"
         "Host=sz:127.0.0.1\nBoardPort=dword:8101\nMailPort=dword:8102\n; mine\n\n"
         "[Software\\Brennix\\Quorvel]\nWindow_Position_FS=dword:0\n" +
             server + "mailport=dword:8102\n"},
        {"no server key", "[Software\\Brennix\\Quorvel]\nWindow_Position_FS=dword:0",
         "[Software\\Brennix\\Quorvel]\nWindow_Position_FS=dword:0\n\n" + server + values},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        const std::string file = dir.File("config/quorvel/settings.ini");
        if (!c.before.empty()) {
            ASSERT_EQ(mkdir(dir.File("config").c_str(), 0700), 0);
            ASSERT_EQ(mkdir(dir.File("config/quorvel").c_str(), 0700), 0);
            std::ofstream(file, std::ios::binary) << c.before;
            chmod(file.c_str(), 0640);
        }
        ASSERT_EQ(UpdateServerSettings(file, 8100, 8101, 8102), 0);
        EXPECT_EQ(ReadFile(file), c.after);
        struct stat st = {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.before.empty() ? 0600u : 0640u);
        int entries = 0;
        if (DIR* d = opendir(dir.File("config/quorvel").c_str())) {
            while (const dirent* e = readdir(d))
                entries += e->d_name[0] != '.' ? 1 : 0;
            closedir(d);
        }
        EXPECT_EQ(entries, 1) << "nothing left beside the file";

        plat::CMemorySettings read;
        read.Parse(c.after);
        EXPECT_EQ(read.GetString(kServerKey, "Host"), "127.0.0.1");
        EXPECT_EQ(read.GetDword(kServerKey, "Port"), 8100u);
        EXPECT_EQ(read.GetDword(kServerKey, "BoardPort"), 8101u);
        EXPECT_EQ(read.GetDword(kServerKey, "MailPort"), 8102u);
    }
}

// A new character made on the demo server as a new user would: the empty
// second card, a name typed, YES; two colours picked, the figure in front
// chosen with a click and a double click; PLAY under the card. The server
// frees the name, takes the new record and lets it onto stage 0. Ctrl+X and
// YES leave.
TEST(SampleWorldClient, ANewCharacterIsMadeInAnEmptySlotAndPlays)
{
    constexpr uint8_t kM = 50, kI = 23, kR = 19, kA = 30;
    CSampleTown town;
    CDemoServer& game = town.game;
    ASSERT_TRUE(town.ToCharacterScreen(false));
    town.ClickAt(400, 250);
    town.h.RunForMs(300);
    town.Type({kM, kI, kR, kA}, true);
    town.ClickAt(522, 384);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Scene() == kSceneChooser; }, 100000));
    ASSERT_EQ(game.Taken(125).size(), 1u);
    const Bytes name = game.Taken(125)[0];
    ASSERT_EQ(name.size(), 13u);
    EXPECT_EQ(Bytes(name.begin(), name.begin() + 6), (Bytes{125, 'm', 'i', 'r', 'a', 0}));

    town.h.RunForMs(1000);
    // Colour A up twice (apart, not a double click) and colour B up once:
    // the look 2 << 3 | 1.
    town.ClickAt(760, 525);
    town.h.RunForMs(600);
    town.ClickAt(760, 525);
    town.ClickAt(760, 560);
    town.ClickAt(424, 320);
    town.h.RunForMs(1000);
    town.DoubleClickAt(424, 320);
    ASSERT_TRUE(town.h.RunUntil([] { return CSampleTown::Scene() == kSceneCharacter; }, 100000));
    town.h.RunForMs(300);
    ASSERT_TRUE(town.Play(2));

    const std::vector<Bytes> choice = game.Taken(2);
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(Bytes(choice[0].begin(), choice[0].begin() + 8), (Bytes{2, 1, 6, 'm', 'i', 'r', 'a', 0}));
    EXPECT_EQ(game.Record().Name(), "mira");
    CObjLayer* layer = g_pView->m_pObjLayer;
    ASSERT_NE(layer->GetMyCharacter(), nullptr);
    // The server keeps the name it was given, and the rest of the record as
    // the client sent it.
    EXPECT_EQ(game.Record().U32(CharacterRecord::kClass), layer->MyRecord().U32(CharacterRecord::kClass));
    EXPECT_EQ(game.Record().U32(CharacterRecord::kLook), 17u);
    EXPECT_EQ(layer->MyRecord().U32(CharacterRecord::kLook), 17u);
    EXPECT_EQ(std::pair(layer->GetMyCharacter()->GetTileX(), layer->GetMyCharacter()->GetTileY()),
              std::pair(CDemoServer::kStartX, CDemoServer::kStartY));

    // Ctrl+X asks; YES, lit under the pointer in the question's top band,
    // leaves the game.
    constexpr uint8_t kCtrl = 29, kX = 45;
    town.Chord({kCtrl, kX});
    ASSERT_TRUE(town.h.RunUntil([] { return Ui().IsWindowOpen(36); }, 20000));
    town.h.RunForMs(500);
    town.h.MouseMove(470, 255);
    town.h.RunForMs(100);
    {
        const std::vector<uint8_t>& shown = town.h.Platform().video.lastPresent.pixels;
        ASSERT_EQ(shown.size(), 800u * 600u);
        EXPECT_NE(shown[246 * 800 + 470], shown[246 * 800 + 510]) << "YES lit beside NO";
        EXPECT_NE(shown[246 * 800 + 510], shown[300 * 800 + 400]) << "NO on the question";
    }
    town.ClickAt(470, 255);
    EXPECT_TRUE(IsExiting());
    EXPECT_TRUE(town.h.Boxes().empty());
    EXPECT_EQ(game.Dropped(), 0);
}

// Every stage of the client's tables loads on the sample world through the
// client's own loader: its tile files, object files and map are all there
// and sound, and every tile slot its map names finds its set. Every cell the
// client leads on from (its exits, the cells that open the region maps) and
// every cell an exit sets the player down on lies on open ground of its map.
TEST(SampleWorldStages, EveryStageLoadsWithItsWaysOnOpenGround)
{
    struct Cell {
        int stage, x, y;
    };
    std::vector<Cell> ways, arrivals;
    g_gmFlag = 1;
    for (int stage = 0; stage < kStageTableCount; ++stage)
        for (int y = 0; y < kMapSize; ++y)
            for (int x = 0; x < kMapSize; ++x) {
                const uint32_t queued = g_commandRing.Count();
                int to = 0, toX = 0, toY = 0;
                if (FindMapExit(stage, x, y, &to, &toX, &toY) == 1) {
                    ways.push_back({stage, x, y});
                    arrivals.push_back({to, toX, toY});
                } else if (g_commandRing.Count() != queued) {
                    ways.push_back({stage, x, y});
                    g_commandRing.Reset();
                }
            }
    g_gmFlag = 0;
    ASSERT_GE(ways.size(), 50u);
    ASSERT_GE(arrivals.size(), 5u);

    CTestArchive archive(CSampleWorld::Builder(), false);
    CHarness h{5000};
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.RunUntil([] { return g_firstFrameDone != 0; }));
    CBGLayer* ground = g_pView->m_pBGLayer;
    for (int stage = 0; stage < kStageTableCount; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(LoadStage(stage), 1);
        EXPECT_EQ(ground->GetTileSetCount(), static_cast<int>(StageTileFiles(stage).size()));
        for (int slot = 0; slot < 256; ++slot) {
            if (ground->GetTileName(slot).empty())
                continue;
            EXPECT_NE(ground->GetSlot(slot), nullptr) << ground->GetTileName(slot);
        }
        for (const std::vector<Cell>* cells : {&ways, &arrivals})
            for (const Cell& c : *cells) {
                if (c.stage != stage)
                    continue;
                EXPECT_TRUE(ground->IsOnMap(c.x, c.y) && !(ground->GetCellFlags(c.x, c.y) & kFlagBlocked))
                    << c.x << "," << c.y;
            }
    }
    EXPECT_TRUE(h.Boxes().empty());
}

// The tide slime's battles are fought on open ground. Every cell of the
// battle's area that the player can walk to from the centre (one more than
// the 16 walking keeps to, for a dash through the slime at its edge) lies in
// the slime's sight: the straight line the path stepper takes from it
// crosses nothing. And wherever the client's own walk sets the player down
// (every walk length, many walks), the slime comes up to him by that line.
TEST(SampleWorldStages, EveryTideSlimeBattleIsFoughtInTheSlimesSight)
{
    using M = DemoMonster;
    CTestArchive archive(CSampleWorld::Builder(), false);
    CHarness h{5000};
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.RunUntil([] { return g_firstFrameDone != 0; }));
    ASSERT_EQ(LoadStage(0), 1);
    CObjLayer* layer = g_pView->m_pObjLayer;
    layer->RemoveAllNpcs();  // as entering the battle does
    auto inSight = [&](int x, int y) {
        return WalkLine(M::kX, M::kY, x, y, [&](int cx, int cy) {
            return (cx == x && cy == y) || layer->GetObjectCell(cx, cy) == kCellEmpty;
        });
    };
    using Cell = std::pair<int, int>;
    std::set<Cell> area = {{M::kBattleX, M::kBattleY}};
    for (std::vector<Cell> todo(area.begin(), area.end()); !todo.empty();) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (GetChebyshevDistance(x + dx, y + dy, M::kBattleX, M::kBattleY) <= 17 &&
                    layer->GetObjectCell(x + dx, y + dy) == kCellEmpty && area.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    EXPECT_TRUE(area.count({M::kX, M::kY}));
    std::vector<Cell> hidden;
    for (const auto& [x, y] : area)
        if (!inSight(x, y))
            hidden.push_back({x, y});
    EXPECT_TRUE(hidden.empty()) << hidden.size() << " cells, such as " << hidden[0].first << "," << hidden[0].second;

    BattleBlock block;
    block.battle = M::kFirstBattle;
    block.centreX = M::kBattleX;
    block.centreY = M::kBattleY;
    block.count = 1;  // the slime alone: walks of 2 to 12 steps
    std::set<int> lengths;
    for (unsigned seed = 0; seed < 3000; ++seed) {
        plat::SRand(seed);
        lengths.insert(plat::Rand() % 11 + 2);  // the walk's first draw
        plat::SRand(seed);
        int x = 0, y = 0;
        layer->StartCell(block, x, y);
        ASSERT_TRUE(inSight(x, y)) << "seed " << seed << ": " << x << "," << y;
    }
    EXPECT_EQ(lengths.size(), 11u);
}

// A dealer buys every item of the sample world back for half its price, as
// the client reckons it from the item's record.
TEST(SampleWorldItems, EveryItemSellsForHalfItsPrice)
{
    CTestArchive archive(CSampleWorld::Builder(), false);
    CHarness h{5000};
    ASSERT_TRUE(h.Start());
    ASSERT_TRUE(h.RunUntil([] { return g_firstFrameDone != 0; }));
    int priced = 0;
    for (int id = 1; g_pView->m_pObjLayer->GetItemEntry(id); ++id) {
        if (g_itemData.GetPrice(id) == 0)
            continue;  // "Nothing" between the ids
        ++priced;
        EXPECT_EQ(g_itemData.GetSellPrice(id) * 2, g_itemData.GetPrice(id)) << g_itemData.GetName(id);
    }
    EXPECT_EQ(priced, 12);
}

// Each wanderer's greeting, which his profile shows in its text box, fits
// what the client keeps of it (25 bytes) and the box's 170 pixels: no word
// of it is cut.
TEST(SampleWorldWanderers, EveryGreetingFitsTheProfilesTextBox)
{
    CDemoServer server;
    ASSERT_EQ(server.Wanderers().size(), size_t{CDemoServer::kWanderers});
    for (const CDemoServer::Wanderer& w : server.Wanderers()) {
        const size_t length = std::strlen(w.profile);
        EXPECT_LE(length, size_t{CSimColony::kProfileShown}) << w.name;
        EXPECT_LE(length * CTextLayer::kAsciiAdvance, 170u) << w.name;
    }
}
