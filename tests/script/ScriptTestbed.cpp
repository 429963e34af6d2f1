/*
 * Gives the script tests a world to run in: the constructor installs an archive without scripts
 * and opens the test main socket, the destructor closes the socket and drops the world.
 * InstallScripts compiles each source into an archive entry and rebuilds the world on it, while
 * Start compiles one source into a free slot directly and remembers that slot. Int and Str read
 * variables from the remembered slot by the compiler's ids, so they follow the latest Start.
 * Commands drains the command ring.
 */
#include "ScriptTestbed.h"

#include <stdexcept>

#include "app/CommandRing.h"
#include "core/MemStream.h"
#include "core/ResFile.h"
#include "script/ScriptManager.h"
#include "fixtures/TestArchive.h"

CScriptTestbed::CScriptTestbed()
{
    InstallScripts({});
    OpenTestMainSocket();
}

CScriptTestbed::~CScriptTestbed()
{
    CloseTestMainSocket();
    m_world.reset();
}

void CScriptTestbed::InstallScripts(const std::vector<std::pair<std::string, std::string>>& sources)
{
    CArchiveBuilder b = CTestArchive::MinimalGame();
    for (const auto& [entry, source] : sources)
        b.Add(entry, CompileScript(source));
    // The old world is dropped before the new one is built, so the two never exist at once.
    m_world.reset();
    m_world = std::make_unique<CTestWorld>(b);
    // The world's reset closed the archive; scripts are read without the
    // first-use opening.
    ResOpenGameArchives();
}

int CScriptTestbed::Start(const std::string& source, const char* name)
{
    // A compile failure throws with the compiler's message rather than returning -1, which means
    // no free slot.
    if (!compiler.Compile(source))
        throw std::runtime_error(compiler.Error());
    std::vector<uint8_t> bytes = compiler.Bytes();
    CMemStream stream(bytes.data(), bytes.size());
    if (!g_scriptManager.StartInFreeSlot(stream, name))
        return -1;
    // The last slot whose name matches wins; if none matches, m_lastSlot keeps its previous value.
    for (int i = 0; i < CScriptManager::kSlots; ++i)
        if (g_scriptManager.GetSlot(i).GetName() == name)
            m_lastSlot = i;
    return m_lastSlot;
}

int CScriptTestbed::RunToEnd(int slot, int maxSteps)
{
    for (int steps = 1; steps <= maxSteps; ++steps) {
        CScriptManager::StepAll();
        if (!g_scriptManager.GetSlot(slot).IsRunning())
            return steps;
    }
    return -1;
}

int32_t CScriptTestbed::Int(const std::string& name) const
{
    return g_scriptManager.GetSlot(m_lastSlot).GetVariables().GetInt(compiler.IdOf(name));
}

std::string CScriptTestbed::Str(const std::string& name) const
{
    const char* s = g_scriptManager.GetSlot(m_lastSlot).GetVariables().GetString(compiler.IdOf(name));
    return s ? s : "<none>";
}

std::vector<uint32_t> CScriptTestbed::Commands()
{
    std::vector<uint32_t> out;
    // Pops until kEmpty, so the ring is empty afterwards and the next call sees only newer ids.
    for (uint32_t id = g_commandRing.Pop(); id != CCommandRing::kEmpty; id = g_commandRing.Pop())
        out.push_back(id);
    return out;
}

SentPacket ScriptNumberPacket(int16_t value)
{
    // The value is sign-extended, then placed low byte first after 53 and 25: -1 gives FF FF FF
    // FF, 256 gives 00 01 00 00.
    const auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    return {53, 25, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
