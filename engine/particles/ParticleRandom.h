// The random numbers of one particle system: a small permuted congruential
// generator seeded per system, so that a replayed level shows the very same
// particles. Never the C library's rand() or the clock.
#pragma once

#include <cstdint>

namespace pw {

class ParticleRandom {
public:
    explicit ParticleRandom(std::uint32_t seed = 0) { setSeed(seed); }

    void setSeed(std::uint32_t seed)
    {
        _state = 0;
        next();
        _state += 0x853C49E6748FEA9BULL ^ seed;
        next();
    }

    std::uint32_t next()
    {
        std::uint64_t old = _state;
        _state = old * 6364136223846793005ULL + kIncrement;
        auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    // Uniform in [-1, 1): the top 24 bits, exact in a float.
    float minusOneToOne() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

private:
    static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
    std::uint64_t _state = 0;
};

} // namespace pw
