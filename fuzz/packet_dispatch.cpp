// Arbitrary server byte streams through the receive framing and the
// dispatcher of a headless client. Byte 0 picks the chunk size the stream
// arrives in, byte 1 whether the player's character is in the field.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ExitGame.h"
#include "app/QuillonView.h"
#include "app/ReceiveDispatch.h"
#include "fixtures/TestArchive.h"
#include "fixtures/PacketStream.h"
#include "net/PacketAssembler.h"
#include "platform/Debug.h"
#include "platform/headless/HeadlessPlatform.h"
#include "world/ObjLayer.h"

namespace {

struct Client {
    plat::CHeadlessPlatform platform;
    // The view reads its picture from the archive when it is made.
    CTestArchive archive{CTestArchive::MinimalGame()};
    CQuillonView view;
    CObjLayer layer{nullptr, nullptr};
    CMemoryByteSource src;
    Client()
    {
        plat::SetDebugSink([](std::string_view) {});
        view.m_pObjLayer = &layer;
        SetPacketSource(&src);
    }
};

// Built once and reused, so the state reset at the start of each input matters.
Client& TheClient()
{
    static Client* client = new Client;
    return *client;
}

// The two control bytes go before the stream, matching how inputs are read.
void WriteSeed(const std::string& dir, const std::string& name, uint8_t chunk, uint8_t field,
               const std::vector<uint8_t>& stream)
{
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.put(static_cast<char>(chunk));
    out.put(static_cast<char>(field));
    out.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* dir = std::getenv("QUORVEL_FUZZ_SEED_DIR")) {
        const std::vector<uint8_t> mix = MakeServerPacketMix();
        WriteSeed(dir, "mix_whole", 0, 1, mix);
        WriteSeed(dir, "mix_bytes", 1, 1, mix);
        WriteSeed(dir, "mix_ungated", 7, 0, MakeServerPacketMix(true));
        std::vector<uint8_t> login = MakePacket(120, 2, {{1, 5}}, 341);
        WriteSeed(dir, "login", 3, 0, login);
        WriteSeed(dir, "bad_field", 0, 1, MakePacket(52, 3, {{3, 38}}));
    }
    TheClient();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs shorter than the two control bytes are skipped.
    if (size < 2)
        return 0;
    Client& c = TheClient();
    // Clears receive, exit and dialog state and any buffered bytes so no input sees what the one
    // before it left.
    ResetReceiveState();
    ResetExitState();
    c.platform.dialogs.boxes.clear();
    c.src.Clear();
    // An odd byte 1 places the player's character in slot 0.
    c.layer.m_pMyChar = (data[1] & 1) ? &c.layer.CharacterSlot(0) : nullptr;
    // Zero delivers the stream in one append; otherwise it arrives in chunks of 1 to 255 bytes, so
    // 10 bytes in chunks of 3 arrive as 3, 3, 3 and 1.
    const size_t chunk = data[0] == 0 ? size : data[0];
    data += 2;
    size -= 2;

    // Dispatches until a call consumes nothing, so every complete packet buffered so far is
    // handled before more bytes arrive, while a partial packet waits for the rest.
    auto drain = [&c] {
        for (;;) {
            const size_t before = c.src.Taken();
            c.view.ReceiveDispatch();
            if (c.src.Taken() == before)
                return;
        }
    };
    for (size_t off = 0; off < size; off += chunk) {
        c.src.Append(data + off, std::min(chunk, size - off));
        drain();
    }
    // After the source is closed, one last drain lets the dispatcher meet the end of the stream
    // with any leftover partial packet.
    c.src.SetClosed(true);
    drain();
    return 0;
}
