/*
 * Measures one HTTP request at the front of a byte buffer and reports whether it is whole, still
 * short or to be refused. frameRequest finds the blank line that ends the head, lets
 * readHeaderLines decide how the body is framed, then either compares a length or walks the chunks
 * with scanChunks. No state survives between calls, so a caller passes the buffer from the
 * request's first byte each time more has arrived. Bytes past the end of the request are left
 * uncounted in totalBytes.
 */
#include "service/server/request_framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace svc::server {
namespace {

constexpr std::size_t kMaxChunkLineBytes{1024};

using State = RequestFrame::State;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 127 can be,
               // hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Header lines are cut at '\n', so the '\r' before it is still attached and goes here.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Accepts digits only, from first to last: empty text, a sign, a space, "12x" or a value past 64
// bits all give nullopt.
std::optional<std::uint64_t> parseUnsigned(std::string_view text, int base) {
    std::uint64_t value{0};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "GET /a?b=1 HTTP/1.1" gives method "GET" and path "/a". A line without a space leaves both
// empty.
void readRequestLine(std::string_view line, RequestFrame& frame) {
    line = trim(line);
    const std::size_t methodEnd{line.find(' ')};
    if (methodEnd == std::string_view::npos) {
        return;
    }
    frame.method = std::string{line.substr(0, methodEnd)};
    std::string_view target{line.substr(methodEnd + 1)};
    target = target.substr(0, target.find(' '));
    frame.path = std::string{target.substr(0, target.find('?'))};
}

struct BodyFraming {
    bool malformed{false};
    bool chunked{false};
    std::optional<std::uint64_t> contentLength{};
};

// The header lines decide how the body is framed, the way the worker's parser reads them:
// "Transfer-Encoding: chunked" wins over a length.
BodyFraming readHeaderLines(std::string_view lines, RequestFrame& frame) {
    BodyFraming framing{};
    while (!lines.empty()) {
        const std::size_t end{std::min(lines.find('\n'), lines.size())};
        const std::string_view line{lines.substr(0, end)};
        // The last line may lack a '\n'; both min calls then keep the cut within the text, so the
        // loop ends.
        lines.remove_prefix(std::min(end + 1, lines.size()));
        const std::size_t colon{line.find(':')};
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view name{line.substr(0, colon)};
        const std::string_view value{trim(line.substr(colon + 1))};
        if (equalsIgnoringCase(name, "Content-Length")) {
            const auto length = parseUnsigned(value, 10);
            // A repeated Content-Length passes only if it has the same value, since two different
            // lengths would give the request two possible ends. The malformed flag is never
            // cleared, so a later good line cannot undo a bad one.
            if (!length || (framing.contentLength && *framing.contentLength != *length)) {
                framing.malformed = true;
            }
            framing.contentLength = length;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            framing.chunked = framing.chunked || equalsIgnoringCase(value, "chunked");
        } else if (equalsIgnoringCase(name, "Expect")) {
            frame.expectsContinue = equalsIgnoringCase(value, "100-continue");
        }
    }
    return framing;
}

struct ChunkScan {
    State state{State::Incomplete};
    std::size_t bytes{0}; // the whole chunked body with its last line, when Complete
};

// Chunk lines ("SIZE[;ext]\r\n", data, "\r\n") up to the zero chunk and the blank line after
// any trailers; the sizes add up to the body, which may not exceed the cap.
ChunkScan scanChunks(std::string_view body, std::size_t maxBodyBytes) {
    std::size_t position{0};
    std::uint64_t total{0};
    while (true) {
        const std::size_t lineEnd{body.find("\r\n", position)};
        if (lineEnd == std::string_view::npos) {
            // An unfinished size line may still be arriving, but once more than 1024 bytes wait
            // without a line end it is refused rather than gathered further.
            return {body.size() - position > kMaxChunkLineBytes ? State::Malformed : State::Incomplete};
        }
        const std::string_view line{body.substr(position, lineEnd - position)};
        // The size is hexadecimal and any extension is dropped: "1a;x=1" means 26 bytes.
        const auto size = parseUnsigned(trim(line.substr(0, line.find(';'))), 16);
        if (!size || line.size() > kMaxChunkLineBytes) {
            return {State::Malformed};
        }
        position = lineEnd + 2;
        if (*size == 0) {
            break;
        }
        total += *size;
        // Checked before the data is awaited, so a chunk that breaks the cap is refused on its
        // size line alone.
        if (total > maxBodyBytes) {
            return {State::BodyTooLarge};
        }
        // Waits for the data and its closing "\r\n" together. With "5\r\nhello\r\n0\r\n\r\n" the
        // data starts at 3 and 3 + 5 + 2 = 10 bytes are needed; the zero chunk's line then ends at
        // 13 and the blank line brings the total to 15.
        if (body.size() < position + *size + 2) {
            return {State::Incomplete};
        }
        if (body.substr(position + *size, 2) != "\r\n") {
            return {State::Malformed};
        }
        position += *size + 2;
    }
    while (true) {
        const std::size_t lineEnd{body.find("\r\n", position)};
        if (lineEnd == std::string_view::npos) {
            return {body.size() - position > kMaxChunkLineBytes ? State::Malformed : State::Incomplete};
        }
        // A line end right at the current position is the blank line; anything before it is a
        // trailer, skipped unread.
        if (lineEnd == position) {
            return {State::Complete, position + 2};
        }
        position = lineEnd + 2;
    }
}

} // namespace

RequestFrame frameRequest(std::string_view received, const FrameLimits& limits) {
    RequestFrame frame{};
    const std::size_t lineEnd{received.find('\n')};
    if (lineEnd != std::string_view::npos) {
        readRequestLine(received.substr(0, lineEnd), frame);
    }
    // The blank line ends the head; the line before it ends with '\n' whether or not a '\r' precedes it.
    const std::size_t blank{received.find("\n\r\n")};
    // A head counts against the cap with its blank line included. Without a blank line, exactly
    // maxHeadBytes received is still Incomplete and one byte more is HeadTooLarge.
    if (blank == std::string_view::npos || blank + 3 > limits.maxHeadBytes) {
        frame.state = blank == std::string_view::npos && received.size() <= limits.maxHeadBytes
                          ? State::Incomplete
                          : State::HeadTooLarge;
        return frame;
    }
    frame.headBytes = blank + 3;
    // For "GET / HTTP/1.1\r\n\r\n" the first '\n' and the blank line's match are both at 15, so
    // headBytes is 18 and only "\r\n" is left to read as headers, which has no colon and is
    // skipped.
    const std::size_t linesStart{std::min(lineEnd + 1, frame.headBytes)};
    const BodyFraming framing{
        readHeaderLines(received.substr(linesStart, frame.headBytes - linesStart), frame)};
    if (framing.malformed) {
        frame.state = State::Malformed;
        return frame;
    }
    const std::string_view body{received.substr(frame.headBytes)};
    if (framing.chunked) {
        const ChunkScan scan{scanChunks(body, limits.maxBodyBytes)};
        frame.state = scan.state;
        frame.totalBytes = scan.state == State::Complete ? frame.headBytes + scan.bytes : 0;
        return frame;
    }
    // No Content-Length means no body, so the request is complete with its head. When the body is
    // short, state keeps its initial Incomplete, while headBytes and expectsContinue are already
    // filled in.
    const std::uint64_t length{framing.contentLength.value_or(0)};
    if (length > limits.maxBodyBytes) {
        frame.state = State::BodyTooLarge;
    } else if (body.size() >= length) {
        frame.state = State::Complete;
        frame.totalBytes = frame.headBytes + static_cast<std::size_t>(length);
    }
    return frame;
}

} // namespace svc::server
