// The judgement rule language: a lexer that counts lines and characters, a recursive
// descent parser into one node table, and the evaluator over the coverage counters.
#include "tryon/rule_language.h"

#include "raster/colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tryon {

namespace {

// Compiles rule text into a table of nodes and runs it over the pixel counters of a fitting.
// tokenize cuts up the text, Parser turns the tokens into nodes that refer to their arguments by
// index, and Evaluator walks the nodes from the root of each let and topic. Children are stored
// before their parent, and a let name becomes known only after its expression, so evaluation
// cannot run in a circle. Numbers, function ids and name indexes all travel in the node's number
// field. Faults carry a line and column, and the first one stops the work.
enum Op : std::uint8_t {
    kNumber, kValue, kCall, kNeg, kNot, kAdd, kSub, kMul, kDiv, kPow,
    kLess, kLessEqual, kGreater, kGreaterEqual, kEqual, kNotEqual, kAnd, kOr, kChoice,
};

// The id sits as a double in the number field of a kCall node and is cast back in Evaluator::call,
// so a new function needs an entry here, one in kFunctions and a case there.
enum Function : int {
    kCover, kFilled, kUnfilled, kArea, kOpacity, kKind, kSlot, kSlots, kColours,
    kLight, kSat, kWarm, kCool, kDark, kPastel, kVivid, kMin, kMax, kClamp, kAbs, kRamp,
};

// The argument limits are checked while parsing, and Evaluator::call relies on them when it reads
// a[0] to a[2] without a test.
struct FunctionInfo {
    const char* name;
    Function id;
    int minArgs, maxArgs;
};

constexpr int kManyArgs = 16;
constexpr FunctionInfo kFunctions[] = {
    {"cover", kCover, 2, kManyArgs},     {"filled", kFilled, 2, kManyArgs}, {"unfilled", kUnfilled, 2, kManyArgs},
    {"area", kArea, 2, kManyArgs},       {"opacity", kOpacity, 2, kManyArgs}, {"kind", kKind, 1, kManyArgs},
    {"slot", kSlot, 3, kManyArgs},       {"slots", kSlots, 0, 0},           {"colours", kColours, 0, 0},
    {"light", kLight, 0, 0},             {"sat", kSat, 0, 0},               {"warm", kWarm, 0, 0},
    {"cool", kCool, 0, 0},               {"dark", kDark, 0, 0},             {"pastel", kPastel, 0, 0},
    {"vivid", kVivid, 0, 0},             {"min", kMin, 1, kManyArgs},       {"max", kMax, 1, kManyArgs},
    {"clamp", kClamp, 3, 3},             {"abs", kAbs, 1, 1},               {"ramp", kRamp, 3, 3},
};

struct Constant {
    const char* name;
    int value;
};
// sumOver and areaOf compare a face with 2 to take in both sides, so that value cannot change
// alone. The material kinds are compared with the kind field of a record.
constexpr Constant kConstants[] = {
    {"front", 0},      {"back", 1},       {"both", 2},
    {"shoulders", kRegionShoulders}, {"arms", kRegionArms}, {"chest", kRegionChest}, {"belly", kRegionBelly},
    {"hips", kRegionHips}, {"crotch", kRegionCrotch}, {"thighs", kRegionThighs}, {"knees", kRegionKnees},
    {"shins", kRegionShins},
    {"cloth", 0}, {"sheer", 1}, {"leather", 2}, {"vinyl", 3}, {"print", 4}, {"knit", 5}, {"pattern", 6},
    {"mesh", 7}, {"lace", 8}, {"special", 9},
};

const FunctionInfo* findFunction(std::string_view name)
{
    for (const FunctionInfo& f : kFunctions)
        if (name == f.name)
            return &f;
    return nullptr;
}
const Constant* findConstant(std::string_view name)
{
    for (const Constant& c : kConstants)
        if (name == c.name)
            return &c;
    return nullptr;
}
bool isKeyword(std::string_view name) { return name == "let" || name == "topic" || name == "weight"; }

enum class Tok : std::uint8_t { End, Number, Name, Symbol };

// text points into the rule text, which has to live as long as the tokens do.
struct Token {
    Tok kind = Tok::End;
    std::string_view text;
    double number = 0;
    int line = 1, column = 1;
};

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits the text into tokens; false with the place of a character that starts none.
bool tokenize(std::string_view s, std::vector<Token>& out, RuleError& error)
{
    int line = 1, column = 1;
    std::size_t i = 0;
    // Moves over n bytes but counts columns in characters: a UTF-8 continuation byte has the top
    // bits 10 and adds no column, so a two-byte letter in a comment moves the column by one.
    auto advance = [&](std::size_t n) {
        for (std::size_t k = 0; k < n && i < s.size(); ++k, ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
    };
    while (i < s.size()) {
        char c = s[i];
        if (c == '#') {
            while (i < s.size() && s[i] != '\n')
                advance(1);
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            advance(1);
            continue;
        }
        Token t;
        t.line = line;
        t.column = column;
        std::size_t start = i, n = 0;
        // Accepts 12, 3. and .5, but a lone point is no number. There is no sign and no exponent:
        // -1 is a minus and a number, and 1e3 gives the number 1 followed by the name e3.
        if (isDigit(c) || (c == '.' && i + 1 < s.size() && isDigit(s[i + 1]))) {
            while (start + n < s.size() && isDigit(s[start + n]))
                ++n;
            if (start + n < s.size() && s[start + n] == '.') {
                ++n;
                while (start + n < s.size() && isDigit(s[start + n]))
                    ++n;
            }
            t.kind = Tok::Number;
            t.number = std::strtod(std::string(s.substr(start, n)).c_str(), nullptr);
        } else if (isNameStart(c)) {
            while (start + n < s.size() && (isNameStart(s[start + n]) || isDigit(s[start + n])))
                ++n;
            t.kind = Tok::Name;
        } else {
            // The pairs go first, or <= would be read as < followed by =.
            static const char* const kTwo[] = {"<=", ">=", "!="};
            for (const char* two : kTwo)
                if (s.substr(start, 2) == two)
                    n = 2;
            if (n == 0 && std::strchr("+-*/^()?:,;|&!<>=", c) != nullptr)
                n = 1;
            if (n == 0) {
                error = {line, column, "a character that the rules do not use"};
                return false;
            }
            t.kind = Tok::Symbol;
        }
        t.text = s.substr(start, n);
        advance(n);
        out.push_back(t);
    }
    // The closing End token lets peek look ahead without a bounds test, as no parser step moves
    // past it, and it gives faults at the end of the text a place.
    Token end;
    end.line = line;
    end.column = column;
    out.push_back(end);
    return true;
}

// Each level of the grammar calls the next tighter one: choice, or, and, comparison, sum, product,
// sign, power, primary. The token list is complete before parsing starts, so references to tokens
// stay valid while at moves on.
struct Parser {
    std::vector<Token> tokens;
    std::size_t at = 0;
    RuleProgram& program;
    RuleError& error;

    const Token& peek() const { return tokens[at]; }
    bool isSymbol(std::string_view s) const { return peek().kind == Tok::Symbol && peek().text == s; }
    bool isName(std::string_view s) const { return peek().kind == Tok::Name && peek().text == s; }
    bool fail(const Token& t, std::string what)
    {
        if (error.what.empty())
            error = {t.line, t.column, std::move(what)};
        return false;
    }
    bool expect(std::string_view s)
    {
        if (!isSymbol(s))
            return fail(peek(), "\"" + std::string(s) + "\" expected");
        ++at;
        return true;
    }
    // Nodes refer to each other by index and not by pointer, as the table may move when it grows.
    int node(std::uint8_t op, const Token& t, std::vector<int> args, double number = 0)
    {
        if (int(program.nodes.size()) >= kMaxRuleNodes) {
            fail(t, "too many expressions in one file");
            return -1;
        }
        program.nodes.push_back({op, number, std::move(args), t.line, t.column});
        return int(program.nodes.size()) - 1;
    }

    // Each level returns the node index, or -1 after a fault.
    int expression()
    {
        const Token& t = peek();
        int c = orLevel();
        if (c < 0 || !isSymbol("?"))
            return c;
        ++at;
        int a = expression();
        if (a < 0 || !expect(":"))
            return -1;
        // Recursion here makes a chain group to the right: a ? 1 : b ? 2 : 3 is a ? 1 : (b ? 2 :
        // 3).
        int b = expression();
        return b < 0 ? -1 : node(kChoice, t, {c, a, b});
    }
    // A left-to-right chain of one logical operator over the next level.
    int chain(int (Parser::*next)(), std::string_view symbol, Op op)
    {
        int l = (this->*next)();
        while (l >= 0 && isSymbol(symbol)) {
            const Token& t = tokens[at++];
            int r = (this->*next)();
            l = r < 0 ? -1 : node(op, t, {l, r});
        }
        return l;
    }
    // The or binds looser than the and, so a | b & c is a | (b & c).
    int orLevel() { return chain(&Parser::andLevel, "|", kOr); }
    int andLevel() { return chain(&Parser::comparison, "&", kAnd); }
    int comparison()
    {
        int l = sum();
        static const std::pair<const char*, Op> kCompare[] = {{"<", kLess},     {"<=", kLessEqual}, {">", kGreater},
                                                              {">=", kGreaterEqual}, {"=", kEqual}, {"!=", kNotEqual}};
        // Takes one comparison at most: in 1 < 2 < 3 the second < is left over, and the caller
        // reports it as a fault.
        for (auto [text, op] : kCompare)
            if (l >= 0 && isSymbol(text)) {
                const Token& t = tokens[at++];
                int r = sum();
                return r < 0 ? -1 : node(op, t, {l, r});
            }
        return l;
    }
    int sum()
    {
        int l = product();
        // Each result becomes the left side of the next node, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
        while (l >= 0 && (isSymbol("+") || isSymbol("-"))) {
            const Token& t = tokens[at++];
            int r = product();
            l = r < 0 ? -1 : node(t.text == "+" ? kAdd : kSub, t, {l, r});
        }
        return l;
    }
    int product()
    {
        int l = unary();
        while (l >= 0 && (isSymbol("*") || isSymbol("/"))) {
            const Token& t = tokens[at++];
            int r = unary();
            l = r < 0 ? -1 : node(t.text == "*" ? kMul : kDiv, t, {l, r});
        }
        return l;
    }
    int unary()
    {
        // The sign applies to a whole power, so -2 ^ 2 is -(2 ^ 2) = -4, but it binds tighter than
        // a comparison: !a = b is (!a) = b.
        if (isSymbol("-") || isSymbol("!")) {
            const Token& t = tokens[at++];
            int a = unary();
            return a < 0 ? -1 : node(t.text == "-" ? kNeg : kNot, t, {a});
        }
        return power();
    }
    int power()
    {
        int base = primary();
        if (base < 0 || !isSymbol("^"))
            return base;
        const Token& t = tokens[at++];
        int e = unary(); // right to left: 2 ^ 3 ^ 2 is 2 ^ 9
        return e < 0 ? -1 : node(kPow, t, {base, e});
    }
    int primary()
    {
        const Token& t = peek();
        if (t.kind == Tok::Number) {
            ++at;
            return node(kNumber, t, {}, t.number);
        }
        if (isSymbol("(")) {
            ++at;
            int e = expression();
            return e >= 0 && expect(")") ? e : -1;
        }
        if (t.kind != Tok::Name) {
            fail(t, t.kind == Tok::End ? "the rule ends in the middle of an expression"
                                       : "a number, a name or \"(\" expected");
            return -1;
        }
        ++at;
        // A function name without a bracket is a fault, even for one with no arguments: slots()
        // and not slots.
        if (const FunctionInfo* f = findFunction(t.text)) {
            if (!expect("("))
                return -1;
            std::vector<int> args;
            if (!isSymbol(")")) {
                while (true) {
                    int a = expression();
                    if (a < 0)
                        return -1;
                    args.push_back(a);
                    if (!isSymbol(","))
                        break;
                    ++at;
                }
            }
            if (!expect(")"))
                return -1;
            int n = int(args.size());
            // kind takes 1 argument or at least 3; with 2 there would be a face but no region.
            if (n < f->minArgs || n > f->maxArgs || (f->id == kKind && n == 2)) {
                fail(t, std::string(f->name) + " takes " + argumentText(*f));
                return -1;
            }
            return node(kCall, t, std::move(args), f->id);
        }
        if (const Constant* c = findConstant(t.text))
            return node(kNumber, t, {}, c->value);
        // Only earlier let statements are in names yet, and the index found here is also the index
        // into the evaluator's values.
        for (std::size_t v = 0; v < program.names.size(); ++v)
            if (program.names[v] == t.text)
                return node(kValue, t, {}, double(v));
        fail(t, "\"" + std::string(t.text) + "\" is not a name the rules know");
        return -1;
    }
    static std::string argumentText(const FunctionInfo& f)
    {
        if (f.id == kKind)
            return "a kind, or a kind, a face and regions";
        if (f.maxArgs == 0)
            return "no arguments";
        if (f.minArgs == f.maxArgs)
            return std::to_string(f.minArgs) + " arguments";
        return "at least " + std::to_string(f.minArgs) + " arguments";
    }

    bool integerToken(int low, int high, int& value, const char* what)
    {
        const Token& t = peek();
        if (t.kind != Tok::Number || t.number != std::floor(t.number) || t.number < low || t.number > high)
            return fail(t, std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high));
        value = int(t.number);
        ++at;
        return true;
    }

    bool statement()
    {
        const Token& start = peek();
        if (isName("let")) {
            ++at;
            const Token& name = peek();
            if (name.kind != Tok::Name)
                return fail(name, "a name expected after \"let\"");
            std::string_view n = name.text;
            // Keeping all names distinct makes the lookup order in primary irrelevant: no let can
            // hide a function or a constant.
            if (isKeyword(n) || findFunction(n) || findConstant(n) ||
                std::find(program.names.begin(), program.names.end(), n) != program.names.end())
                return fail(name, "\"" + std::string(n) + "\" is already a name");
            ++at;
            if (!expect("="))
                return false;
            int e = expression();
            if (e < 0 || !expect(";"))
                return false;
            // The name goes in after its expression, so let a = a; fails as unknown. names and
            // values must grow together, as one index serves both.
            program.names.emplace_back(n);
            program.values.push_back(e);
            return true;
        }
        if (isName("topic")) {
            ++at;
            const Token& number = peek();
            int topic = 0, weight = 0;
            if (!integerToken(1, kTopicCount, topic, "a topic"))
                return false;
            // A root of 0 or more means the topic has been scored; parseInto sets all of them to
            // -1 beforehand.
            if (program.topicRoot[std::size_t(topic - 1)] >= 0)
                return fail(number, "topic " + std::to_string(topic) + " is scored twice");
            if (!isName("weight"))
                return fail(peek(), "\"weight\" expected");
            ++at;
            if (!integerToken(1, 100, weight, "a weight") || !expect("="))
                return false;
            int e = expression();
            if (e < 0 || !expect(";"))
                return false;
            program.topicRoot[std::size_t(topic - 1)] = e;
            program.topicWeight[std::size_t(topic - 1)] = weight;
            return true;
        }
        return fail(start, "a rule starts with \"let\" or \"topic\"");
    }
};

// ---- Evaluation ----

struct Evaluator {
    const RuleProgram& program;
    const RuleInput& in;
    RuleError& error;
    std::vector<double> values;
    std::array<double, kCountedSlots> slotPixels{}; // slots 1..10 over every region and both faces
    double coveredPixels = 0;

    bool fail(const RuleNode& n, std::string what)
    {
        error = {n.line, n.column, std::move(what)};
        return false;
    }

    const material::MaterialRecord& record(int slot) const { return (*in.materials)[std::size_t(slot)]; }
    double opacityOf(int slot) const { return std::clamp(int(record(slot).opacity1), 0, 100) / 100.0; }

    // Has to run once before eval: a second run would add the pixels again. Region 0 and slot 0
    // are left out, so coveredPixels counts only pixels with a material.
    void prepare()
    {
        for (int r = 1; r < kMapRegions; ++r)
            for (int f = 0; f < 2; ++f)
                for (int s = 1; s < kCountedSlots; ++s)
                    slotPixels[std::size_t(s)] += in.counters->pixels[std::size_t(r)][std::size_t(f)][std::size_t(s)];
        for (int s = 1; s < kCountedSlots; ++s)
            coveredPixels += slotPixels[std::size_t(s)];
    }

    bool wholeIn(const RuleNode& n, double v, int low, int high, const char* what, int& out)
    {
        // The test is written so that NaN fails it too. 2.5 is refused and not rounded.
        if (!(v == std::floor(v) && v >= low && v <= high))
            return fail(n, std::string(what) + " out of range");
        out = int(v);
        return true;
    }

    // Faces and regions of arguments from `first` on: argument first is the face.
    bool regionsOf(const RuleNode& n, const std::vector<double>& a, std::size_t first, int& face,
                   std::vector<int>& regions)
    {
        // Each fault is placed at the argument's own node. A region named twice is kept twice and
        // so counts twice in sums and areas.
        if (!wholeIn(program.nodes[std::size_t(n.args[first])], a[first], 0, 2, "a face", face))
            return false;
        for (std::size_t k = first + 1; k < a.size(); ++k) {
            int r = 0;
            if (!wholeIn(program.nodes[std::size_t(n.args[k])], a[k], 1, kMapRegions - 1, "a region", r))
                return false;
            regions.push_back(r);
        }
        return true;
    }
    // Sum over the regions and the faces of a pixel weight per slot.
    template <class Weight>
    double sumOver(int face, const std::vector<int>& regions, Weight weight) const
    {
        // Slot 0 is summed as well, because unfilled and slot need its pixels; the other weights
        // return 0 for it.
        double total = 0;
        for (int r : regions)
            for (int f = 0; f < 2; ++f)
                if (face == 2 || face == f)
                    for (int s = 0; s < kCountedSlots; ++s)
                        total += in.counters->pixels[std::size_t(r)][std::size_t(f)][std::size_t(s)] * weight(s);
        return total;
    }
    // The cell count of a region serves either face, so asking for both doubles it: 10 cells give
    // 10 * 64 * 2 = 1280.
    double areaOf(int face, const std::vector<int>& regions) const
    {
        double cells = 0;
        for (int r : regions)
            cells += in.map->cellCount[std::size_t(r)];
        return cells * 64 * (face == 2 ? 2 : 1);
    }
    // An empty whole gives 0 and not a fault, so a rule about an empty garment still has a value.
    static double share(double part, double whole) { return whole > 0 ? part / whole : 0; }

    // Share of the covered pixels of the whole garment whose slot passes the test.
    template <class Test>
    double colourShare(Test test) const
    {
        double part = 0;
        for (int s = 1; s < kCountedSlots; ++s)
            if (slotPixels[std::size_t(s)] > 0 && test(raster::rgbToHls(record(s).colour1)))
                part += slotPixels[std::size_t(s)];
        return share(part, coveredPixels);
    }
    // The mean is weighted by pixels. Example for luminance / 240: 300 pixels at 0.5 and 100 at
    // 1.0 give (150 + 100) / 400 = 0.625.
    template <class Measure>
    double colourMean(Measure measure) const
    {
        double sum = 0;
        for (int s = 1; s < kCountedSlots; ++s)
            if (slotPixels[std::size_t(s)] > 0)
                sum += slotPixels[std::size_t(s)] * measure(raster::rgbToHls(record(s).colour1));
        return share(sum, coveredPixels);
    }

    bool call(const RuleNode& n, const std::vector<double>& a, double& out)
    {
        int face = 0;
        std::vector<int> regions;
        auto covered = [](int s) { return s > 0 ? 1.0 : 0.0; };
        switch (Function(int(n.number))) {
        case kCover:
        case kFilled:
        case kUnfilled:
        case kArea:
        case kOpacity: {
            if (!regionsOf(n, a, 0, face, regions))
                return false;
            // filled, unfilled and cover divide by the area from the map, opacity by the covered
            // pixels. Example: an area of 1280 with 640 pixels in a slot of opacity 50 gives
            // filled 0.5, cover 320 / 1280 = 0.25 and opacity 320 / 640 = 0.5.
            double area = areaOf(face, regions);
            Function f = Function(int(n.number));
            if (f == kArea)
                out = area;
            else if (f == kFilled)
                out = share(sumOver(face, regions, covered), area);
            else if (f == kUnfilled)
                out = share(sumOver(face, regions, [](int s) { return s == 0 ? 1.0 : 0.0; }), area);
            else if (f == kCover)
                out = share(sumOver(face, regions, [&](int s) { return s > 0 ? opacityOf(s) : 0.0; }), area);
            else
                out = share(sumOver(face, regions, [&](int s) { return s > 0 ? opacityOf(s) : 0.0; }),
                            sumOver(face, regions, covered));
            return true;
        }
        case kKind: {
            int kind = 0;
            if (!wholeIn(program.nodes[std::size_t(n.args[0])], a[0], 0, 9, "a material kind", kind))
                return false;
            auto ofKind = [&](int s) { return s > 0 && record(s).kind == kind ? 1.0 : 0.0; };
            // Without a face the share is of the whole garment, from the sums made by prepare;
            // with one it is of the covered pixels in the named regions.
            if (a.size() == 1) {
                double part = 0;
                for (int s = 1; s < kCountedSlots; ++s)
                    part += slotPixels[std::size_t(s)] * ofKind(s);
                out = share(part, coveredPixels);
                return true;
            }
            if (!regionsOf(n, a, 1, face, regions))
                return false;
            out = share(sumOver(face, regions, ofKind), sumOver(face, regions, covered));
            return true;
        }
        case kSlot: {
            int slot = 0;
            if (!wholeIn(program.nodes[std::size_t(n.args[0])], a[0], 0, kCountedSlots - 1, "a slot", slot) ||
                !regionsOf(n, a, 1, face, regions))
                return false;
            // The result is a pixel count and not a share; slot 0 counts the pixels without a
            // material.
            out = sumOver(face, regions, [&](int s) { return s == slot ? 1.0 : 0.0; });
            return true;
        }
        case kSlots:
        case kColours: {
            std::vector<raster::Colour> seen;
            int used = 0;
            for (int s = 1; s < kCountedSlots; ++s)
                if (slotPixels[std::size_t(s)] > 0) {
                    ++used;
                    // The top byte is masked off, so colours that differ only there count as one.
                    raster::Colour c = record(s).colour1 & 0xFFFFFF;
                    if (std::find(seen.begin(), seen.end(), c) == seen.end())
                        seen.push_back(c);
                }
            out = Function(int(n.number)) == kSlots ? used : double(seen.size());
            return true;
        }
        case kLight: out = colourMean([](raster::Hls h) { return h.luminance / 240.0; }); return true;
        case kSat: out = colourMean([](raster::Hls h) { return h.saturation / 240.0; }); return true;
        case kWarm:
            // Warm hues lie on both sides of the point where the hue circle closes, hence the or:
            // 20 and 230 pass, 100 does not. Colours below saturation 36 are neither warm nor
            // cool, and nor are hues such as 60, so the two shares need not add up to 1.
            out = colourShare([](raster::Hls h) { return h.saturation >= 36 && (h.hue <= 45 || h.hue >= 215); });
            return true;
        case kCool:
            out = colourShare([](raster::Hls h) { return h.saturation >= 36 && h.hue >= 70 && h.hue <= 190; });
            return true;
        case kDark: out = colourShare([](raster::Hls h) { return h.luminance <= 84; }); return true;
        case kPastel:
            out = colourShare([](raster::Hls h) { return h.luminance >= 160 && h.saturation >= 24; });
            return true;
        case kVivid:
            out = colourShare([](raster::Hls h) {
                return h.saturation >= 144 && h.luminance >= 72 && h.luminance <= 168;
            });
            return true;
        case kMin: out = *std::min_element(a.begin(), a.end()); return true;
        case kMax: out = *std::max_element(a.begin(), a.end()); return true;
        case kClamp:
            // std::clamp is undefined with crossed limits, so they are refused first.
            if (a[1] > a[2])
                return fail(n, "clamp with its lower limit above its upper");
            out = std::clamp(a[0], a[1], a[2]);
            return true;
        case kAbs: out = std::fabs(a[0]); return true;
        case kRamp:
            if (a[1] == a[2])
                return fail(n, "ramp with both ends at the same value");
            // Gives 0 to 100, the range of a topic score, and may fall as well as rise: ramp(0.25,
            // 0, 0.5) is 50 and ramp(0.25, 1, 0) is 75.
            out = 100 * std::clamp((a[0] - a[1]) / (a[2] - a[1]), 0.0, 1.0);
            return true;
        }
        return fail(n, "an unknown function");
    }

    // Walks the node table recursively. A fault in an argument that is evaluated ends the walk
    // with false, and out is then not to be relied on.
    bool eval(int index, double& out)
    {
        const RuleNode& n = program.nodes[std::size_t(index)];
        auto arg = [&](int k, double& v) { return eval(n.args[std::size_t(k)], v); };
        double a = 0, b = 0;
        switch (Op(n.op)) {
        case kNumber: out = n.number; return true;
        case kValue: out = values[std::size_t(n.number)]; return true;
        case kCall: {
            std::vector<double> args(n.args.size());
            for (std::size_t k = 0; k < args.size(); ++k)
                if (!eval(n.args[k], args[k]))
                    return false;
            if (!call(n, args, out))
                return false;
            // Leaves the switch for the finite test at the end, which the cases that return skip.
            break;
        }
        case kNeg:
            if (!arg(0, a))
                return false;
            out = -a;
            return true;
        case kNot:
            if (!arg(0, a))
                return false;
            out = a == 0 ? 1 : 0;
            return true;
        case kAnd:
        case kOr:
            if (!arg(0, a))
                return false;
            // True when the first side alone decides: 0 for and, anything else for or. The second
            // side is then not evaluated, so a fault in it is not raised.
            if ((n.op == kAnd) == (a == 0)) {
                out = a != 0 ? 1 : 0;
                return true;
            }
            if (!arg(1, b))
                return false;
            out = b != 0 ? 1 : 0;
            return true;
        case kChoice:
            if (!arg(0, a))
                return false;
            // Only the chosen branch is evaluated, so a fault in the other one cannot arise.
            return arg(a != 0 ? 1 : 2, out);
        default:
            if (!arg(0, a) || !arg(1, b))
                return false;
            switch (Op(n.op)) {
            case kAdd: out = a + b; break;
            case kSub: out = a - b; break;
            case kMul: out = a * b; break;
            // Division by zero gives 0 here and is not a fault.
            case kDiv: out = b == 0 ? 0 : a / b; break;
            case kPow: out = std::pow(a, b); break;
            case kLess: out = a < b; break;
            case kLessEqual: out = a <= b; break;
            case kGreater: out = a > b; break;
            case kGreaterEqual: out = a >= b; break;
            // Doubles are compared exactly: 0.1 + 0.2 = 0.3 is false.
            case kEqual: out = a == b; break;
            case kNotEqual: out = a != b; break;
            default: return fail(n, "an unknown operator");
            }
        }
        // Catches overflow such as 10 ^ 400 and undefined powers such as (-8) ^ 0.5 before they
        // spread into other values.
        if (!std::isfinite(out))
            return fail(n, "the value is not a number");
        return true;
    }
};

bool parseInto(std::string_view text, RuleProgram& out, RuleError& error, bool single, int& root)
{
    // out is emptied first and then filled step by step, so after a false return it may hold only
    // part of a program.
    out = RuleProgram{};
    // 0 is a valid node index, so unscored topics need -1.
    out.topicRoot.fill(-1);
    error = RuleError{};
    Parser parser{{}, 0, out, error};
    if (!tokenize(text, parser.tokens, error))
        return false;
    // Single mode reads one expression and accepts nothing after it; no topics are required, and
    // root tells where evaluation starts.
    if (single) {
        root = parser.expression();
        if (root < 0)
            return false;
        if (parser.peek().kind != Tok::End)
            return parser.fail(parser.peek(), "the expression goes on after its end");
        return true;
    }
    while (parser.peek().kind != Tok::End)
        if (!parser.statement())
            return false;
    for (int t = 0; t < kTopicCount; ++t)
        if (out.topicRoot[std::size_t(t)] < 0)
            return parser.fail(parser.peek(), "topic " + std::to_string(t + 1) + " is not scored");
    return true;
}

} // namespace

bool parseRules(std::string_view text, RuleProgram& out, RuleError& error)
{
    int root = -1;
    return parseInto(text, out, error, false, root);
}

bool evaluateRules(const RuleProgram& program, const RuleInput& input, RuleScores& out, RuleError& error)
{
    out = RuleScores{};
    error = RuleError{};
    if (!input.counters || !input.map || !input.materials) {
        error.what = "nothing to judge";
        return false;
    }
    Evaluator e{program, input, error, {}};
    e.prepare();
    // Every let is evaluated, used or not, so a fault in an unused one fails the whole judgement.
    // The order matters since a kValue node reads an earlier entry of e.values.
    for (int root : program.values) {
        double v = 0;
        if (!e.eval(root, v))
            return false;
        e.values.push_back(v);
    }
    long weighted = 0, weights = 0;
    for (int t = 0; t < kTopicCount; ++t) {
        double v = 0;
        int root = program.topicRoot[std::size_t(t)];
        if (root < 0)
            return e.fail(RuleNode{}, "topic " + std::to_string(t + 1) + " is not scored");
        if (!e.eval(root, v))
            return false;
        // The clamp comes before the cast, so a huge value cannot overflow the int. The fraction
        // is cut off: 59.9 scores 59.
        int s = int(std::clamp(v, 0.0, 100.0));
        out.topics[std::size_t(t)] = s;
        weighted += long(s) * program.topicWeight[std::size_t(t)];
        weights += program.topicWeight[std::size_t(t)];
        // The strict comparison keeps the first of several equally low topics; weakestTopic counts
        // from 1.
        if (t == 0 || s < out.lowest) {
            out.lowest = s;
            out.weakestTopic = t + 1;
        }
    }
    // Whole division cuts the fraction as well: 80 at weight 3 and 55 at weight 1 would give 295 /
    // 4 = 73.
    out.score = weights > 0 ? int(weighted / weights) : 0;
    return true;
}

// Evaluates one expression without let or topic, so functions and constants are known but no let
// names. The text is parsed first, so a fault in it is reported even when the input is incomplete.
// value counts only after a true return.
bool evaluateExpression(std::string_view text, const RuleInput& input, double& value, RuleError& error)
{
    RuleProgram program;
    int root = -1;
    if (!parseInto(text, program, error, true, root))
        return false;
    if (!input.counters || !input.map || !input.materials) {
        error.what = "nothing to judge";
        return false;
    }
    Evaluator e{program, input, error, {}};
    e.prepare();
    return e.eval(root, value);
}

} // namespace tryon
