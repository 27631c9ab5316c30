/*
 * Converts a recorded run to and from text with one item per line. The writing functions return
 * finished lines; Parse checks the first line itself, passes the others to a Parser that fills an
 * InputRecording, and stops at the first bad line with its number. The items seed, content,
 * autoplay, remote-config, pref and end stand apart; the others carry a frame number that may not
 * go down. Both directions share InputNames for the event words, but the other keys are spelled
 * out on each side and must be changed together.
 */
#include "engine/app/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Format.h"

namespace engine {
namespace {

using Type = InputEvent::Type;

struct TypeName {
    Type type;
    std::string_view name;
};
// Used in both directions, so a type listed here can be written and found again; one left out is
// written as "?", which InputItem refuses.
constexpr TypeName InputNames[] = {{Type::TouchDown, "down"}, {Type::TouchMove, "move"},
                                   {Type::TouchUp, "up"},     {Type::TouchCancel, "cancel"},
                                   {Type::Hover, "hover"},    {Type::KeyDown, "keydown"},
                                   {Type::KeyUp, "keyup"}};

std::string_view NameOf(Type type) {
    for (const TypeName& t : InputNames)
        if (t.type == type) return t.name;
    return "?";
}

// The shortest text that reads back as the same float.
std::string Exact(float value) {
    // 32 characters are enough for the shortest form of every float.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

// Runs of spaces count as one gap. The words are views into line and last only as long as its
// text.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The text after the first `count` words.
std::string_view Rest(std::string_view line, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count; ++n) {
        while (i < line.size() && line[i] == ' ') ++i;
        while (i < line.size() && line[i] != ' ') ++i;
    }
    // Drops a single space, so further ones stay part of the text: after two words, "check 12  hp
    // 3" gives " hp 3".
    if (i < line.size()) ++i;
    return line.substr(std::min(i, line.size()));
}

bool ReadFloat(std::string_view text, float& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole word must be a number: "1.5x" is refused, and so are "inf" and "nan", which
    // from_chars itself accepts.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Takes digits only: from_chars reads no sign into an unsigned type, and it reports a number too
// large for 64 bits.
bool ReadFrame(std::string_view text, uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Fills the recording it was given line by line and remembers the last frame seen. After an error
// that recording is half filled, so Parse hands it a local one.
class Parser {
public:
    explicit Parser(InputRecording& out) : out_(out) {}

    // Empty when the line is good, else what is wrong with it.
    std::string Line(std::string_view line) {
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) return {};
        const std::string_view key = w[0];
        if (key == "seed") {
            uint64_t seed = 0;
            if (w.size() != 2 || !ReadFrame(w[1], seed)) return "seed expects a whole number";
            out_.seed = seed;
            return {};
        }
        if (key == "content") {
            if (w.size() != 2) return "content expects one fingerprint";
            out_.content = std::string(w[1]);
            return {};
        }
        if (key == "autoplay") {
            if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return "autoplay expects 0 or 1";
            out_.autoplay = w[1] == "1";
            return {};
        }
        // JSON may hold spaces, so these two take the raw rest of the line instead of the split
        // words.
        if (key == "remote-config") return RemoteConfig(Rest(line, 1));
        if (key == "pref") return Pref(Rest(line, 1));
        if (key == "end") {
            if (w.size() != 2 || !ReadFrame(w[1], out_.endFrame)) return "end expects a frame count";
            out_.complete = true;
            return {};
        }
        uint64_t frame = 0;
        if (w.size() < 2 || !ReadFrame(w[1], frame))
            return Concat("\"", key, "\" expects a frame number first");
        // Equal frames are fine, since one frame can have many items: 12, 12, 13 passes, 12 then
        // 11 does not. The lists thus stay sorted by frame.
        if (frame < lastFrame_) return "frames go backwards";
        lastFrame_ = frame;
        return FrameItem(key, frame, w, line);
    }

    void Finish() {
        // Without an end line the count comes from the last item: one at frame 40 means 41 frames,
        // as frames count from 0.
        if (!out_.complete) out_.endFrame = lastFrame_ + 1;
    }

private:
    std::string RemoteConfig(std::string_view json) {
        // With exceptions off, bad JSON gives a discarded value, which is no object and so ends in
        // the message.
        const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        if (!doc.is_object()) return "remote-config expects a JSON object";
        out_.remoteConfig = std::string(json);
        return {};
    }

    std::string Pref(std::string_view json) {
        const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
        if (!doc.is_array() || doc.size() != 2 || !doc[0].is_string()) return "pref expects [\"key\", value]";
        PreferencesStore::Entry entry{doc[0].get<std::string>(), 0};
        const nlohmann::json& v = doc[1];
        // The stored type follows the JSON type: 1 becomes an int, 1.0 a float. dump() writes a
        // whole float with its point, so the type survives the round trip.
        if (v.is_number_integer()) {
            entry.value = v.get<int>();
        } else if (v.is_number_float()) {
            entry.value = v.get<float>();
        } else if (v.is_string()) {
            entry.value = v.get<std::string>();
        } else {
            return "a pref's value is a whole number, a number with a point or a string";
        }
        out_.save.push_back(std::move(entry));
        return {};
    }

    std::string FrameItem(std::string_view key, uint64_t frame, const std::vector<std::string_view>& w,
                          std::string_view line) {
        if (key == "dt") {
            float seconds = 0.f;
            if (w.size() != 3 || !ReadFloat(w[2], seconds) || seconds < 0.f)
                return "dt expects frame and seconds";
            out_.deltas.push_back({frame, seconds});
            return {};
        }
        if (key == "screen") {
            float width = 0.f, height = 0.f, dpi = 0.f;
            // Width and height are read as floats and then cut to whole pixels, 1080.7 to 1080;
            // below 1 they would become 0 and are refused.
            if (w.size() != 5 || !ReadFloat(w[2], width) || !ReadFloat(w[3], height) ||
                !ReadFloat(w[4], dpi) || width < 1.f || height < 1.f)
                return "screen expects frame, width, height and dpi";
            out_.screens.push_back({frame, {static_cast<int>(width), static_cast<int>(height), dpi}});
            return {};
        }
        if (key == "safe") {
            Rect r;
            if (w.size() != 6 || !ReadFloat(w[2], r.x) || !ReadFloat(w[3], r.y) ||
                !ReadFloat(w[4], r.width) || !ReadFloat(w[5], r.height))
                return "safe expects frame, x, y, width and height";
            out_.safeAreas.push_back({frame, r});
            return {};
        }
        if (key == "pause") {
            if (w.size() != 3 || (w[2] != "0" && w[2] != "1")) return "pause expects frame and 0 or 1";
            out_.pauses.push_back({frame, w[2] == "1"});
            return {};
        }
        if (key == "check") {
            // Taken from the raw line, which keeps the spacing inside the text.
            out_.checkpoints.push_back({frame, std::string(Rest(line, 2))});
            return {};
        }
        return InputItem(key, frame, w);
    }

    std::string InputItem(std::string_view key, uint64_t frame, const std::vector<std::string_view>& w) {
        const auto* named = std::find_if(std::begin(InputNames), std::end(InputNames),
                                         [&](const TypeName& t) { return t.name == key; });
        if (named == std::end(InputNames)) return Concat("unknown item \"", key, "\"");
        InputEvent e;
        e.type = named->type;
        if (e.type == Type::KeyDown || e.type == Type::KeyUp) {
            uint64_t code = 0;
            // The code is the number of the Key enumerator, and the bound keeps the cast below
            // Key::Count. Renumbering Key would change what existing recordings mean.
            if (w.size() != 3 || !ReadFrame(w[2], code) || code >= static_cast<uint64_t>(Key::Count))
                return Concat(key, " expects frame and a key code");
            e.key = static_cast<Key>(code);
        } else if (e.type == Type::Hover) {
            if (w.size() != 4 || !ReadFloat(w[2], e.position.x) || !ReadFloat(w[3], e.position.y))
                return "hover expects frame, x and y";
        } else {
            long long finger = 0;
            if (w.size() != 5 || !ParseInt(w[2], finger) || !ReadFloat(w[3], e.position.x) ||
                !ReadFloat(w[4], e.position.y))
                return Concat(key, " expects frame, finger, x and y");
            e.fingerId = finger;
        }
        out_.inputs.push_back({frame, e});
        return {};
    }

    InputRecording& out_;
    uint64_t lastFrame_ = 0;
};

}  // namespace

std::string InputRecording::HeaderText(const InputRecording& r) {
    std::string text = Concat(Magic, " ", Version, "\nseed ", r.seed, "\ncontent ", r.content, "\nautoplay ",
                              r.autoplay ? 1 : 0, "\n");
    if (!r.remoteConfig.empty()) text += Concat("remote-config ", r.remoteConfig, "\n");
    for (const PreferencesStore::Entry& entry : r.save) {
        // visit puts the value in with its own type, in place of the null. dump() escapes line
        // breaks inside strings, so an entry stays on one line.
        nlohmann::json pair = nlohmann::json::array({entry.key, nullptr});
        std::visit([&](const auto& v) { pair[1] = v; }, entry.value);
        text += Concat("pref ", pair.dump(), "\n");
    }
    return text;
}

std::string InputRecording::InputLine(uint64_t frame, const InputEvent& e) {
    const std::string head = Concat(NameOf(e.type), " ", frame, " ");
    // The word order must match what InputItem reads. Finger 0 touching down at 540, 960.5 in
    // frame 12 gives "down 12 0 540 960.5".
    switch (e.type) {
        case Type::KeyDown:
        case Type::KeyUp:
            return Concat(head, static_cast<int>(e.key), "\n");
        case Type::Hover:
            return Concat(head, Exact(e.position.x), " ", Exact(e.position.y), "\n");
        default:
            return Concat(head, e.fingerId, " ", Exact(e.position.x), " ", Exact(e.position.y), "\n");
    }
}

std::string InputRecording::DeltaLine(uint64_t frame, float seconds) {
    // A float step of 1/60 becomes 0.016666668, which reads back as the same bits.
    return Concat("dt ", frame, " ", Exact(seconds), "\n");
}

std::string InputRecording::ScreenLine(uint64_t frame, const Screen& s) {
    return Concat("screen ", frame, " ", s.width, " ", s.height, " ", Exact(s.dpi), "\n");
}

std::string InputRecording::SafeAreaLine(uint64_t frame, const Rect& a) {
    return Concat("safe ", frame, " ", Exact(a.x), " ", Exact(a.y), " ", Exact(a.width), " ", Exact(a.height),
                  "\n");
}

std::string InputRecording::PauseLine(uint64_t frame, bool paused) {
    return Concat("pause ", frame, " ", paused ? 1 : 0, "\n");
}

std::string InputRecording::CheckpointLine(uint64_t frame, std::string_view text) {
    std::string line = Concat("check ", frame, " ", text);
    // A line break left in the text would end the item early, and the rest would be read as a line
    // of its own.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line + "\n";
}

std::string InputRecording::EndLine(uint64_t frame) {
    return Concat("end ", frame, "\n");
}

bool InputRecording::Parse(std::string_view text, InputRecording& out, std::string& error) {
    InputRecording r;
    Parser parser(r);
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Accepts files whose line ends were turned into CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A last line without a line break sets start past the end of the text, which ends the
        // loop.
        start = end + 1;
        if (number == 1) {
            if (line != Concat(Magic, " ", Version)) {
                error = Concat("line 1: not a recording of this game's version ", Version, " (expected \"",
                               Magic, " ", Version, "\")");
                return false;
            }
            continue;
        }
        if (std::string why = parser.Line(line); !why.empty()) {
            error = Concat("line ", number, ": ", why);
            return false;
        }
    }
    if (text.empty()) {
        error = "the file is empty";
        return false;
    }
    parser.Finish();
    // Only a fully parsed recording reaches out; on failure the caller's object is unchanged.
    out = std::move(r);
    return true;
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // The message leaves out the path, which StartReplay puts in front of it.
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(text, out, error);
}

}  // namespace engine
