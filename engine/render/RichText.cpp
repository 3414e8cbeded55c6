// Rich-text tags of labels.
#include <cctype>
#include <cstring>

#include "engine/render/Font.h"

namespace eng {
namespace {

// Accepts both cases, so 'f' and 'F' give 15. The -1 lets the caller tell a bad character from the
// digit 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes #RRGGBB or #RRGGBBAA; without the last pair alpha stays 1. out is written only once all
// digits are valid.
bool ParseHexColor(std::string_view v, Color& out) {
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each step reads the pair after position i, and the odd length keeps i + 2 in range. In
    // "#FF8000", i = 2 reads "80", which is 128, and stores 128 / 255 in c[1].
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        int hi = HexDigit(v[i + 1]), lo = HexDigit(v[i + 2]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Removes one pair of matching quotes. A lone or mismatched quote stays in the value, which then
// fails to parse as a color or size.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Bold and Italic change nothing in the runs. They are tracked so that their tags vanish from the
// text and closing tags find their partner.
enum class TagKind { Color, Size, Bold, Italic };

}  // namespace

bool RichColorByName(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        uint32_t rgb;
    };
    static const Named kNames[] = {
        {"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},     {"white", 0xFFFFFF},  {"black", 0x000000},
        {"yellow", 0xFFFF00}, {"grey", 0x808080},  {"gray", 0x808080},     {"cyan", 0x00FFFF},   {"aqua", 0x00FFFF},
        {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF}, {"orange", 0xFFA500}, {"purple", 0x800080}, {"brown", 0xA52A2A},
        {"lime", 0x00FF00},   {"navy", 0x000080},  {"maroon", 0x800000},   {"olive", 0x808000},  {"teal", 0x008080},
        {"silver", 0xC0C0C0}, {"darkblue", 0x0000A0}, {"lightblue", 0xADD8E6},
    };
    for (const Named& n : kNames) {
        if (name.size() != std::strlen(n.name)) continue;
        bool eq = true;
        // The length check above keeps n.name[i] in range. Only the input is lowered, so table
        // names must be written in lower case.
        for (size_t i = 0; i < name.size() && eq; ++i) eq = std::tolower(static_cast<unsigned char>(name[i])) == n.name[i];
        if (!eq) continue;
        // Splits the packed value from the high byte down: orange, 0xFFA500, becomes 255, 165 and
        // 0, each divided by 255.
        out = {float((n.rgb >> 16) & 255) / 255.0f, float((n.rgb >> 8) & 255) / 255.0f, float(n.rgb & 255) / 255.0f, 1};
        return true;
    }
    return false;
}

// Gathers plain characters in cur and keeps the open tags on a stack. When a tag takes effect, the
// gathered text becomes a run styled by the stack as it was before that tag. Anything that is not
// a valid tag stays in the text as written.
void ParseRichText(std::string_view text, std::vector<RichRun>& out) {
    out.clear();
    struct Open {
        TagKind kind;
        Color color;
        int size;
    };
    std::vector<Open> stack;
    std::string cur;
    auto state = [&](Color& c, bool& hasColor, int& size) {
        hasColor = false;
        size = 0;
        // Walks from the outermost tag to the innermost, so the last of each kind wins. With none
        // open, hasColor is false or size is 0.
        for (const Open& o : stack) {
            if (o.kind == TagKind::Color) {
                c = o.color;
                hasColor = true;
            } else if (o.kind == TagKind::Size) {
                size = o.size;
            }
        }
    };
    auto flush = [&] {
        if (cur.empty()) return;
        RichRun r;
        r.text = std::move(cur);
        cur.clear();
        state(r.color, r.hasColor, r.size);
        // Text of the same style joins the previous run, so "a<b>b</b>c" gives the single run
        // "abc". Colors are compared only when set, as c is otherwise left untouched.
        if (!out.empty() && out.back().hasColor == r.hasColor && out.back().size == r.size &&
            (!r.hasColor || out.back().color == r.color)) {
            out.back().text += r.text;
        } else {
            out.push_back(std::move(r));
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch != '<') {
            cur += ch;
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        size_t nextOpen = text.find('<', i + 1);
        // Without a '>' before the next '<', this one is plain text. In "a < b <i>" the first '<'
        // is kept and the second still opens a tag.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            cur += ch;
            ++i;
            continue;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool ok = false;
        if (!tag.empty() && tag[0] == '/') {
            std::string_view name = tag.substr(1);
            TagKind k;
            bool known = true;
            if (name == "color") k = TagKind::Color;
            else if (name == "size") k = TagKind::Size;
            else if (name == "b") k = TagKind::Bold;
            else if (name == "i") k = TagKind::Italic;
            else known = false;
            if (known) {
                // Closes the innermost open tag of that kind.
                for (size_t s = stack.size(); s-- > 0;)
                    if (stack[s].kind == k) {
                        // Must come before the erase, because the gathered text still belongs to
                        // the tag being closed.
                        flush();
                        // Removes just this entry, so tags may cross: in "<b><size=20></b>x" the x
                        // keeps size 20. A closing tag with no open partner never gets here and
                        // stays visible.
                        stack.erase(stack.begin() + long(s));
                        ok = true;
                        break;
                    }
            }
        } else if (tag == "b" || tag == "i") {
            flush();
            stack.push_back({tag == "b" ? TagKind::Bold : TagKind::Italic, {}, 0});
            ok = true;
        } else if (size_t eq = tag.find('='); eq != std::string_view::npos) {
            std::string_view name = tag.substr(0, eq), value = Unquote(tag.substr(eq + 1));
            if (name == "color") {
                Color c;
                // A value that is not a hex color is tried as a name. If both fail, ok stays false
                // and the tag is shown as text.
                if (ParseHexColor(value, c) || RichColorByName(value, c)) {
                    flush();
                    stack.push_back({TagKind::Color, c, 0});
                    ok = true;
                }
            } else if (name == "size") {
                int n = 0;
                bool digits = !value.empty() && value.size() <= 4;
                for (char d : value) {
                    if (d < '0' || d > '9') digits = false;
                    else n = n * 10 + (d - '0');
                }
                if (digits && n > 0) {
                    flush();
                    stack.push_back({TagKind::Size, {}, n});
                    ok = true;
                }
            }
        }
        if (ok) {
            i = close + 1;
        } else {
            cur += ch;  // not a tag: keep the '<' and read on
            ++i;
        }
    }
    // Emits the text after the last tag. Tags still open at the end apply to it without needing a
    // closing tag.
    flush();
}

}  // namespace eng
