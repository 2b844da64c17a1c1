// The seeded mutation the test run applies to each fuzz seed: a few byte changes, cuts
// and repeats, aimed where readers look (the head, the first bytes after the 84 x 84
// preview of the user file kinds, the end).
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

namespace fuzz {

// Mutations aimed where the readers look: the header, the first bytes of the
// body (list heads, slots, the first lines), the end; and cuts and repeats.
inline std::string mutate(const std::string& seed, std::mt19937& rng)
{
    std::string s = seed;
    const int steps = 1 + int(rng() % 4);
    for (int k = 0; k < steps && !s.empty(); ++k) {
        auto at = [&]() -> std::size_t {
            switch (rng() % 4) {
            case 0:
                return rng() % std::min<std::size_t>(s.size(), 64);
            case 1:
                return std::min<std::size_t>(s.size() - 1, 21176 + rng() % 512);
            case 2:
                return s.size() - 1 - rng() % std::min<std::size_t>(s.size(), 64);
            default:
                return rng() % s.size();
            }
        };
        switch (rng() % 6) {
        case 0:
            s[at()] = char(rng());
            break;
        case 1:
            s[at()] ^= char(1u << (rng() % 8));
            break;
        case 2:
            s.resize(at());
            break;
        case 3: {
            const std::size_t from = at(), len = std::min<std::size_t>(s.size() - from, 1 + rng() % 40);
            s.insert(from, s.substr(from, len));
            break;
        }
        case 4:
            s.insert(at(), std::string(1 + rng() % 8, "0123456789,;/[]ABWab\r\n-"[rng() % 23]));
            break;
        default: {
            const std::size_t p = at();
            s[p] = char(s[p] == '\xff' ? 0 : s[p] + 1);
            break;
        }
        }
    }
    return s;
}

} // namespace fuzz
