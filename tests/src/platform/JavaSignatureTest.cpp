// Signatures the bridge checks its calls against: which ones it can pass, and
// that an argument list must fit the parameters exactly.
#include <gtest/gtest.h>

#include "platform/JavaSignature.h"

using namespace pw::platform;

// JNI method signatures are parsed into parameter types and a result, and argument lists are then
// matched against them. Parsing is strict: the whole text must be read and every type must be one
// the bridge can pass, otherwise the signature is invalid and accepts nothing. Matching compares
// count, order and exact type without conversion.
TEST(JavaSignature, ReadsTheTypesTheBridgePasses)
{
    struct Case {
        const char* text;
        std::vector<JavaType> parameters;
        JavaType result;
    };
    const Case cases[] = {
        {"()Z", {}, JavaType::Boolean},
        {"()V", {}, JavaType::Void},
        {"(Ljava/lang/String;)V", {JavaType::String}, JavaType::Void},
        {"(Ljava/lang/String;I)V", {JavaType::String, JavaType::Int}, JavaType::Void},
        {"(Ljava/lang/String;II)V", {JavaType::String, JavaType::Int, JavaType::Int}, JavaType::Void},
        {"(ZLjava/lang/String;)V", {JavaType::Boolean, JavaType::String}, JavaType::Void},
        {"(I)Ljava/lang/String;", {JavaType::Int}, JavaType::String},
    };
    for (const Case& c : cases) {
        JavaSignature signature = JavaSignature::parse(c.text);
        EXPECT_TRUE(signature.isValid()) << c.text;
        EXPECT_EQ(signature.getParameters(), c.parameters) << c.text;
        EXPECT_EQ(signature.getReturnType(), c.result) << c.text;
    }
}

TEST(JavaSignature, RefusesWhatItCannotPassOrRead)
{
    // The first row is malformed text: missing brackets or result, void as a parameter, characters
    // after the result, an unknown letter. The others are well-formed types the bridge does not
    // pass, or class names that only resemble String.
    const char* cases[] = {
        "", "V", "(", "()", "(V)V", "(I", "()VV", "()Q",
        "(J)V",                     // long
        "([I)V",                    // array
        "(Ljava/lang/Object;)V",    // another class
        "(Ljava/lang/String)V",     // class name without ';'
        "(Ljava/lang/StringBuilder;)V",
    };
    for (const char* text : cases) {
        JavaSignature signature = JavaSignature::parse(text);
        EXPECT_FALSE(signature.isValid()) << text;
        // Nothing read before the error may remain: "(I" has already yielded an int when it turns
        // out to be unclosed.
        EXPECT_TRUE(signature.getParameters().empty()) << text;
        // An empty list would match zero parameters by count alone, so validity has to be checked
        // as well.
        EXPECT_FALSE(signature.accepts({})) << text;
    }
}

TEST(JavaSignature, ArgumentsMustFitOneForOne)
{
    const JavaSignature query = JavaSignature::parse("(Ljava/lang/String;II)V");
    const JavaArg fits[] = {JavaArg::ofString("board"), JavaArg::ofInt(1), JavaArg::ofInt(0)};
    const JavaArg tooFew[] = {JavaArg::ofString("board"), JavaArg::ofInt(1)};
    const JavaArg swapped[] = {JavaArg::ofInt(1), JavaArg::ofString("board"), JavaArg::ofInt(0)};
    // A boolean is not widened to an int, although C++ would convert it silently.
    const JavaArg boolForInt[] = {JavaArg::ofString("board"), JavaArg::ofBool(true), JavaArg::ofInt(0)};
    EXPECT_TRUE(query.accepts(fits));
    EXPECT_FALSE(query.accepts(tooFew));
    EXPECT_FALSE(query.accepts(swapped));
    EXPECT_FALSE(query.accepts(boolForInt));
    EXPECT_FALSE(query.accepts({}));
    EXPECT_TRUE(JavaSignature::parse("()Z").accepts({}));
}
