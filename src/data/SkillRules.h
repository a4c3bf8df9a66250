// Which of the hero's skills a section has at all, and which it opens at its
// start. Each skill after the first is taught in the first section of its
// chapter, where an item must unlock it; the clone exists only in chapter 3
// and the blur only in chapter 4, while the two flips stay open once taught.
// The hero's switches, the on-screen pad and the level save's check all ask
// these rules, so they cannot drift apart.
#pragma once

namespace pw::skillrules {

inline constexpr int kCloneChapter = 3;
inline constexpr int kBlurChapter = 4;

// The section that teaches its chapter's skill: level 1, section 1.
inline constexpr bool isTeachingSection(int level, int section)
{
    return level == 1 && section == 1;
}

inline constexpr bool hasClone(int chapter)
{
    return chapter == kCloneChapter;
}

inline constexpr bool hasBlur(int chapter)
{
    return chapter == kBlurChapter;
}

// Open when the section starts (before any item or tip).
inline constexpr bool isFlipOpen(int chapter, int level, int section)
{
    return !(chapter == 1 && isTeachingSection(level, section));
}

inline constexpr bool isFlipGravityOpen(int chapter, int level, int section)
{
    return !(chapter == 2 && isTeachingSection(level, section));
}

inline constexpr bool isCloneOpen(int chapter, int level, int section)
{
    return hasClone(chapter) && !isTeachingSection(level, section);
}

inline constexpr bool isBlurOpen(int chapter, int level, int section)
{
    return hasBlur(chapter) && !isTeachingSection(level, section);
}

} // namespace pw::skillrules
