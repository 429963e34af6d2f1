/*
 * Sends debug text to a replaceable sink, or to stderr only when tracing is switched on through
 * the environment. DebugPrintf formats into a stack buffer first, and into a heap string only when
 * the text is too long for it.
 */
#include "platform/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/TextCodec.h"

namespace plat {

namespace {

bool TraceEnabled()
{
    // The variable is read once, on the first call, and the answer is cached; setting or clearing
    // it later changes nothing.
    static const bool enabled = [] {
        const char* v = std::getenv("QUORVEL_TRACE");
        return v && *v && std::strcmp(v, "0") != 0;
    }();
    return enabled;
}

std::function<void(std::string_view)>& Sink()
{
    static std::function<void(std::string_view)> sink;
    return sink;
}

}  // namespace

void DebugOut(std::string_view text)
{
    if (Sink()) {
        Sink()(text);
        return;
    }
    if (TraceEnabled()) {
        // The game's text is CP949; the terminal's is UTF-8.
        const std::string utf8 = Cp949ToUtf8(text);
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    }
}

void DebugPrintf(const char* format, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0)
        return;
    // vsnprintf returns the full length needed, so 1023 characters fit; 1024 or more take a second
    // pass with n + 1 bytes, room for the terminator.
    if (static_cast<size_t>(n) < sizeof buf) {
        DebugOut(std::string_view(buf, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(ap, format);
    std::vsnprintf(big.data(), big.size(), format, ap);
    va_end(ap);
    big.resize(static_cast<size_t>(n));
    DebugOut(big);
}

void SetDebugSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

void ReportAssert(const char* expr, const char* file, int line)
{
    DebugPrintf("Assertion failed: %s, %s(%d)\n", expr, file, line);
}

}  // namespace plat
