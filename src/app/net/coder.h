#pragma once
// A configurable chain of byte transformations ("xor(N)" and "base64" steps, blank-separated) that
// the online high-score exchange encodes its text with and decodes the answer with.
#include <vector>

#include "core/string.h"

namespace orv
{

class cCoder
{
public:
    // Splits the chain at blanks and checks every step; an empty or invalid chain gives an empty
    // coder (with a warning), on which every Encode and Decode fails.
    explicit cCoder(const string& chain);
    virtual ~cCoder() = default;

    // Runs the steps left to right; false (text unchanged) when the coder is empty.
    bool Encode(string& text) const;
    // Runs the inverse steps right to left; false (text unchanged) when the coder is empty.
    bool Decode(string& text) const;

    bool EncodeBytes(string& bytes) const;
    bool DecodeBytes(string& bytes) const;

    bool IsEmpty() const { return m_Steps.empty(); }
    const std::vector<string>& GetSteps() const { return m_Steps; }

    // "base64", or "xor(" decimal digits ")" with a value of 1 to 255.
    static bool IsValidStep(const string& step);
    // Name before the "(" (not empty) and the argument up to the closing ")", which must end the
    // step. False when the step has no such shape.
    static bool ParseToken(const string& step, string& name, string& argument);

    // RFC 4648 with "\r\n" after every 64 output characters.
    static void Base64Encode(string& bytes);
    // Skips every byte outside the alphabet; never fails.
    static void Base64Decode(string& bytes);
    static void Xor(string& bytes, int key);

private:
    // The xor key of a step that passed IsValidStep, or 0 for any other step.
    static int XorKey(const string& step);

    std::vector<string> m_Steps;
};

} // namespace orv
