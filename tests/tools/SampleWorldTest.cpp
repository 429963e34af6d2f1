// The sample world: its generator writes the same bytes on every run and
// the real binary starts on the generator's file (PlayThroughTest plays it),
// with scripts/run's update of its settings keeping what the client saved;
// a new character is made on it; a facility of its colony is built and
// pays; the launcher's hand-off is answered; every stage loads, its ways on
// open ground, and the slime's battles are fought in its sight; every item
// sells for half its price; every wanderer's greeting fits his profile; the
// account's forms are answered and a deleted card stays empty.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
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
#include "app/HandOff.h"
#include "app/QuillonView.h"
#include "colony/SimBuildingTable.h"
#include "colony/SimColony.h"
#include "colony/SimFacility.h"
#include "colony/SimTerrain.h"
#include "core/TextLayer.h"
#include "core/ResFile.h"
#include "sampleworld/SampleWorld.h"
#include "fixtures/TempDir.h"
#include "intro/AccountRecord.h"
#include "intro/IntroLayer.h"
#include "net/PacketAssembler.h"
#include "platform/Clock.h"
#include "platform/Crt.h"
#include "platform/Settings.h"
#include "platform/Socket.h"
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

// A client of the demo server on loopback that speaks as the client does:
// a command sent, the server pumped, its answers framed as the client frames
// them.
class CDemoLine {
public:
    explicit CDemoLine(CDemoServer& server) : m_server(server) {}

    bool Connect()
    {
        m_conn.Close();
        m_in.clear();
        uint32_t loopback = 0;
        if (!plat::ParseDottedAddress("127.0.0.1", loopback) || m_conn.Create(1 << 16) != 0)
            return false;
        const int err = m_conn.Connect(loopback, m_server.Port());
        return (err == 0 || plat::IsConnectInProgress(err)) && m_conn.WaitWritable(2000);
    }
    void Close() { m_conn.Close(); }

    std::vector<Bytes> Talk(const Bytes& command)
    {
        size_t sent = 0;
        EXPECT_EQ(m_conn.Send(command.data(), command.size(), sent), 0);
        EXPECT_EQ(sent, command.size());
        for (int i = 0; i < 20; ++i) {
            m_server.Pump();
            uint8_t buf[4096];
            size_t got = 0;
            while (m_conn.Recv(buf, sizeof buf, got) == 0 && got > 0)
                m_in.insert(m_in.end(), buf, buf + got);
        }
        std::vector<Bytes> packets;
        while (!m_in.empty()) {
            const int fixed = PacketFixedLength(m_in[0]);
            if (fixed < 0 || m_in.size() < static_cast<size_t>(1 + fixed))
                break;
            const size_t whole = static_cast<size_t>(1 + fixed + PacketTailLength(m_in.data()));
            if (m_in.size() < whole)
                break;
            packets.emplace_back(m_in.begin(), m_in.begin() + static_cast<long>(whole));
            m_in.erase(m_in.begin(), m_in.begin() + static_cast<long>(whole));
        }
        EXPECT_TRUE(m_in.empty());
        return packets;
    }

private:
    CDemoServer& m_server;
    plat::CTcpSocket m_conn;
    Bytes m_in;
};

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

// The colony on the sample world's own "Facility.dat" and the demo server's
// calendar, played as the README tells: the colony man's COLONY, the
// headquarters' BUILD and a base on a free place; the base's RECIPE, the W
// cube dragged onto its panel, OK, then the headquarters' panel. The slum
// is paid for and built within two minutes of play; the tick after that
// gives the colony value the slum's room, and the next moves the money by
// the income the value and the tax rate make.
TEST(SampleWorldColony, ASlumIsBuiltWithinTwoMinutesAndTheTickPaysTheIncome)
{
    CSampleTown town;
    CHarness& h = town.h;
    ASSERT_TRUE(town.LogIn(false));
    town.WalkTo(200, 312);
    town.WalkTo(213, 307);
    ASSERT_TRUE(town.ClickNpcAt(215, 309));
    ASSERT_TRUE(town.Opens(101));
    h.RunForMs(200);
    town.ClickAt(240 + 47 + 20, 123 + 85 + 10);
    ASSERT_TRUE(h.RunUntil([] { return g_colonyMode == 1u; }, 20000));
    h.RunForMs(1000);
    auto clickMap = [&](int x, int y) {
        const ScreenPoint p = g_simTerrain.MapToScreen(x, y);
        town.ClickAt(p.x, p.y);
        h.RunForMs(100);
    };
    auto closed = [&](int32_t id) {
        return h.RunUntil([&] { return CSampleTown::Win(id)->GetState() == CWidget::kClosed; }, 50000);
    };

    // BUILD, then a place the placement rules take.
    clickMap(0, 0);
    ASSERT_TRUE(town.Opens(60));
    town.ClickAt(528 + 15 + 40, 540 + 12);
    ASSERT_TRUE(closed(60));
    int bx = 0, by = 0;
    for (int i = 0; i < 4 && bx == 0; ++i) {
        const int x = i % 2 ? -8 : 8, y = i / 2 ? -3 : 3;
        if (g_simColony.CheckPlacement(x, y) == CSimColony::kPlaceValid)
            bx = x, by = y;
    }
    ASSERT_NE(bx, 0);
    clickMap(bx, by);
    auto facility = [&]() -> CSimFacility* {
        for (CSimMapObject* o : g_simColony)
            if (o->m_x == bx && o->m_y == by && o->m_type != kSimCursorType)
                return o->AsFacility();
        return nullptr;
    };
    ASSERT_NE(facility(), nullptr);
    ASSERT_EQ(facility()->m_type, kSimEmptyBase);

    // Its panel (a moment later: a second click there at once would be a
    // double click), RECIPE, the W cube (the box's first cell) onto the
    // panel, OK: the slum's costs are paid and its building starts.
    h.RunForMs(600);
    clickMap(bx, by);
    ASSERT_TRUE(town.Opens(61));
    town.ClickAt(528 + 31 + 100, 98 + 30);
    ASSERT_TRUE(town.Opens(65));
    h.MouseMove(50, 50);
    h.RunForMs(70);
    h.MouseDown(1, 50, 50);
    h.RunForMs(100);
    h.MouseMove(528 + 130, 300);
    h.RunForMs(100);
    h.MouseUp(1, 528 + 130, 300);
    h.RunForMs(200);
    ASSERT_EQ(facility()->m_type, kSimSlumType);
    const SimBuildingType& slum = g_simBuildingTable.GetType(kSimSlumType);
    ASSERT_GT(slum.cost[0], 0);
    const int64_t money = g_simColony.GetResource(CSimColony::kMoney);
    const int64_t wood = g_simColony.GetResource(CSimColony::kWood);
    town.ClickAt(528 + 50 + 40, 530 + 12);
    ASSERT_TRUE(closed(65));
    EXPECT_EQ(g_simColony.GetResource(CSimColony::kMoney), money - slum.cost[0]);
    EXPECT_EQ(g_simColony.GetResource(CSimColony::kWood), wood - slum.cost[1]);
    EXPECT_LT(facility()->GetProgress(), 100);
    // The headquarters' panel, where the figures are watched: the click
    // leaves the slum running.
    ASSERT_TRUE(closed(61));
    h.RunForMs(600);
    clickMap(0, 0);
    ASSERT_TRUE(town.Opens(60));

    const uint32_t started = plat::NowMs();
    ASSERT_TRUE(h.RunUntil([&] { return facility()->IsBuilt(); }, 400000));
    EXPECT_LE(plat::NowMs() - started, 120000u);
    EXPECT_TRUE(facility()->IsActive());

    // A tick runs at the first step of the clock in a new month. Each moves
    // the money by what the facilities make and by the income of the value
    // before it.
    int64_t income = -1;
    auto tick = [&] {
        ASSERT_TRUE(h.RunUntil([] { return CSimColony::GetGameTime() % 240 == 0; }, 400000));
        std::array<int64_t, 5> made{};
        g_simColony.SumProduction(made);
        const int64_t before = g_simColony.GetResource(CSimColony::kMoney);
        income = g_simColony.ComputeIncome();
        ASSERT_TRUE(h.RunUntil([] { return CSimColony::GetGameTime() % 240 == 1; }, 400000));
        EXPECT_EQ(g_simColony.GetResource(CSimColony::kMoney), before + made[0] + income);
    };
    ASSERT_NO_FATAL_FAILURE(tick());
    EXPECT_EQ(g_simColony.m_colonyValue, slum.capacity[0]);
    ASSERT_NO_FATAL_FAILURE(tick());
    EXPECT_GT(income, 0);
    EXPECT_EQ(town.game.Dropped(), 0);
}

// The launcher's hand-off on the demo server: the client started with the
// eleven tokens naming the server's port and an atom whose text is the key
// sends its text, the server answers "~0", and the log-in goes on over that
// same connection to the character screen.
TEST(SampleWorldHandOff, TheServerAcceptsTheTextAndTheLogInGoesOn)
{
    CSampleTown town;
    setenv("QUORVEL_ATOM_4242", "gate-key", 1);
    const bool shown = town.ToCharacterScreen(
        false, "tolmar gate-key 127.0.0.1 " + std::to_string(town.game.Port()) + " - - - - ombrix 4242 1000");
    unsetenv("QUORVEL_ATOM_4242");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(IsHandOffPath());
    EXPECT_TRUE(town.h.Boxes().empty());
    EXPECT_EQ(town.game.Seen(120), 1);
    EXPECT_EQ(town.game.Dropped(), 0);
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

// The account's forms on the demo server, spoken to as the client speaks:
// the log-in record carries the personal number and, as the forms' account
// text, the ID; a password change (field 61) and a deletion (field 62)
// that carry them are answered 1, with another number 0. The character
// played is deleted: at the next log-in to the same server its card is
// empty and the other's is not.
TEST(SampleWorldAccount, TheFormsAreAnsweredAndADeletedCardStaysEmpty)
{
    CDemoServer server;
    ASSERT_TRUE(server.Listening());
    CDemoLine line(server);
    // [120][ID, 12][password, 10]: [120][5][sub-code][the 341-byte record].
    auto logIn = [&](AccountRecord& record) {
        Bytes login(23, 0);
        login[0] = 120;
        std::memcpy(&login[1], "hero", 4);
        std::memcpy(&login[13], "any", 3);
        const std::vector<Bytes> reply = line.Talk(login);
        if (reply.size() != 1 || reply[0].size() != 3 + AccountRecord::kSize || reply[0][1] != 5)
            return false;
        std::copy(reply[0].begin() + 3, reply[0].end(), record.bytes.begin());
        return true;
    };
    auto text = [](const AccountRecord& record, size_t offset, size_t size) {
        char out[32] = {};
        record.GetText(offset, size, out, sizeof out);
        return std::string(out);
    };
    // Field 61 or 62: the number and the account text as the client takes
    // them from the record (61: then a new password).
    auto form = [&](uint8_t field, const AccountRecord& record, const char* number) {
        Bytes f = {53, field};
        Bytes n(AccountRecord::kResidentNumberSize, 0);
        std::memcpy(n.data(), number, std::strlen(number));
        f.insert(f.end(), n.begin(), n.end());
        const auto account = record.bytes.begin() + AccountRecord::kPassword;
        f.insert(f.end(), account, account + AccountRecord::kPasswordSize);
        if (field == 61)
            f.insert(f.end(), {'n', 'e', 'w', 0, 0, 0, 0, 0, 0, 0});
        return line.Talk(f);
    };

    ASSERT_TRUE(line.Connect());
    AccountRecord record;
    ASSERT_TRUE(logIn(record));
    const std::string number = text(record, AccountRecord::kResidentNumber, AccountRecord::kResidentNumberSize);
    EXPECT_EQ(number, CDemoServer::kPersonalNumber);
    EXPECT_EQ(number.size(), 14u);
    EXPECT_EQ(number.find_first_not_of("0123456789"), 6u) << "6 digits, \"-\", 7 digits";
    EXPECT_EQ(text(record, AccountRecord::kPassword, AccountRecord::kPasswordSize), "hero");
    EXPECT_EQ(record.SlotLevel(1), 26);
    // PLAY under the hero's card.
    Bytes choice = {2, 1, 6, 'H', 'e', 'r', 'o'};
    choice.resize(15, 0);
    EXPECT_EQ(line.Talk(choice), (std::vector<Bytes>{{2, CDemoServer::kPlayerId, 0}}));

    EXPECT_EQ(form(61, record, "123456-7654321"), (std::vector<Bytes>{{123, 0}}));
    EXPECT_EQ(form(61, record, number.c_str()), (std::vector<Bytes>{{123, 1}}));
    EXPECT_EQ(form(62, record, "654321-1234567"), (std::vector<Bytes>{{124, 0}}));
    EXPECT_EQ(form(62, record, number.c_str()), (std::vector<Bytes>{{124, 1}}));
    line.Close();

    ASSERT_TRUE(line.Connect());
    AccountRecord later;
    ASSERT_TRUE(logIn(later));
    EXPECT_FALSE(later.SlotExists(1)) << "the hero's card is empty";
    EXPECT_TRUE(later.SlotExists(CDemoServer::kMageSlot));
    EXPECT_EQ(server.Refused(), 0);
    EXPECT_EQ(server.Dropped(), 0);
}

// The demo server as the client speaks to it: an item dropped on the road is
// placed again (45) right after the area update of the step that brings its
// cell back into view, not while it is out of sight, and after each entry to
// its stage, but not on another stage, where an item of that stage's own is
// kept; once picked up it is placed no more. The mage's spent points
// (field 55) come back as his level (field 8) and rank him by his name; the
// recall point comes back as sent.
TEST(SampleWorldItems, ADroppedItemComesBackIntoViewAndSpentPointsStay)
{
    plat::CVirtualClock clock(5000);
    plat::SetClock(&clock);
    struct Restore {
        ~Restore() { plat::SetClock(nullptr); }
    } restore;
    CDemoServer game;
    ASSERT_TRUE(game.Listening());
    CDemoLine line(game);
    ASSERT_TRUE(line.Connect());
    auto u16 = [](Bytes b, std::initializer_list<int> values) {
        for (int v : values) {
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        }
        return b;
    };
    auto talk = [&](const Bytes& command) { return line.Talk(command); };
    auto of = [](const std::vector<Bytes>& packets, int command) {
        std::vector<Bytes> out;
        for (const Bytes& p : packets)
            if (p[0] == command)
                out.push_back(p);
        return out;
    };
    // Where the area update and the placing are in one answer.
    auto index = [](const std::vector<Bytes>& packets, int command) {
        for (size_t i = 0; i < packets.size(); ++i)
            if (packets[i][0] == command)
                return static_cast<int>(i);
        return -1;
    };
    constexpr int kMe = CDemoServer::kPlayerId, kSword = 1, kPotion = 3;
    const int x = CDemoServer::kStartX + 1, y = CDemoServer::kStartY;
    const Bytes placed = u16({45}, {1, kSword, x, y});

    Bytes sage = {2, 1, 6};
    sage.insert(sage.end(), CDemoServer::kMageName, CDemoServer::kMageName + 4);
    sage.resize(15, 0);
    ASSERT_EQ(of(talk(sage), 2).size(), 1u);
    ASSERT_EQ(of(talk(u16({3, 1}, {CDemoServer::kStartX, CDemoServer::kStartY})), 3).size(), 1u);
    ASSERT_EQ(of(talk(u16({10}, {x - 1, y})), 10).size(), 1u);

    // Dropped beside the start, accepted; a second item on its cell is not.
    EXPECT_EQ(talk(u16({42}, {kMe, kSword, x, y})), std::vector<Bytes>{{43}});
    EXPECT_EQ(talk(u16({42}, {kMe, kPotion, x, y})), std::vector<Bytes>{{44}});

    // Thirty cells west and back: nothing is placed while its cell is out of
    // view (more than 13 cells off), and it is placed after the update of
    // the step that brings it back.
    for (int step = 1; step <= 30; ++step)
        EXPECT_TRUE(of(talk(u16({10}, {x - step, y})), 45).empty()) << step;
    for (int step = 29; step > 14; --step)
        EXPECT_TRUE(of(talk(u16({10}, {x - step, y})), 45).empty()) << step;
    std::vector<Bytes> back = talk(u16({10}, {x - 13, y}));
    ASSERT_EQ(of(back, 45), std::vector<Bytes>{placed});
    EXPECT_LT(index(back, 10), index(back, 45)) << "after the area update";

    // A journey to stage 3 keeps it on stage 0; stage 3 keeps its own.
    std::vector<Bytes> entry = talk(u16({3, 4}, {40, 50}));
    ASSERT_EQ(of(entry, 3).size(), 1u);
    EXPECT_TRUE(of(entry, 45).empty());
    EXPECT_EQ(talk(u16({42}, {kMe, kPotion, 41, 50})), std::vector<Bytes>{{43}});
    entry = talk(u16({3, 1}, {x - 1, y}));
    ASSERT_EQ(of(entry, 3).size(), 1u);
    ASSERT_EQ(of(entry, 45), std::vector<Bytes>{placed});
    EXPECT_LT(index(entry, 3), index(entry, 45)) << "after the entry";

    // Picked up: it leaves, and is placed neither in view nor on entry.
    EXPECT_EQ(of(talk(u16({41}, {kMe, kSword, x, y})), 41), std::vector<Bytes>{u16({41}, {kMe, 0, x, y})});
    EXPECT_TRUE(of(talk(u16({10}, {x, y})), 45).empty());
    EXPECT_TRUE(of(talk(u16({3, 1}, {x, y})), 45).empty());
    EXPECT_EQ(of(talk(u16({3, 4}, {40, 50})), 45), std::vector<Bytes>{u16({45}, {1, kPotion, 41, 50})});

    // Points spent: strength, agility, constitution, courage, wisdom, the
    // points left and the new level; then the level, the wisdom and the
    // strength asked for.
    Bytes spent = {53, 55};
    for (uint32_t v : {15u, 20u, 30u, 12u, 40u, 0u, 20u})
        for (int b = 0; b < 4; ++b)
            spent.push_back(static_cast<uint8_t>(v >> (8 * b)));
    EXPECT_TRUE(talk(spent).empty());
    for (auto [field, value] : {std::pair<uint8_t, uint8_t>{8, 20}, {12, 40}, {13, 15}})
        EXPECT_EQ(talk(Bytes{52, kMe, 0, field}), (std::vector<Bytes>{Bytes{52, kMe, 0, field, value, 0, 0, 0}}));
    Bytes byName = {'n', 1, 'S', 'a', 'g', 'e'};
    byName.resize(14, 0);
    const std::vector<Bytes> page = talk(byName);
    ASSERT_EQ(page.size(), 1u);
    ASSERT_EQ(page[0].size(), 2u + 90);
    EXPECT_EQ(Bytes(page[0].begin() + 2, page[0].begin() + 15), (Bytes{'S', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 20}));

    // The recall point, as the client keeps it.
    EXPECT_TRUE(talk(Bytes{53, 63, 2, 10, 1, 20, 0}).empty());
    EXPECT_EQ(talk(Bytes{52, kMe, 0, 63}), (std::vector<Bytes>{Bytes{52, kMe, 0, 63, 2, 10, 1, 20, 0}}));
}
