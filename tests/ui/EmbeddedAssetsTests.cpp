/*
 * Checks that resources compiled into BinaryData load with JUCE's own readers: two text fonts and
 * an icon font through typefaceFromResource, six sounds and a PNG icon straight from
 * getNamedResource. A last test round-trips a tone through the audio formats a user's own sound
 * files may use. Each test looks a resource up by its generated name and asserts it is not null
 * before using it.
 */
#include "support/GuiTestHelpers.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
    // Returns a null pointer when no resource has that name, so each caller can assert on it
    // before dereferencing.
    juce::Typeface::Ptr typefaceFromResource (const char* name)
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (name, size);
        if (data == nullptr)
            return {};
        // The typeface is built from the bytes in memory; size was filled in by getNamedResource.
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }
}

TEST (EmbeddedAssets, textFontsLoadAndMeasureText)
{
    for (auto* name : { "RobotoCondensedBold_ttf", "RobotoMedium_ttf" })
    {
        auto typeface = typefaceFromResource (name);
        ASSERT_NE (typeface, nullptr) << name;

        juce::Font font (typeface);
        font.setHeight (30.0f);
        // A width above 50 at height 30 only shows that the font yields real glyph metrics for
        // this text, not an exact measurement.
        EXPECT_GT (font.getStringWidthFloat ("SOTA W7A/AE-001"), 50.0f) << name;
    }

    // FreeType names a typeface loaded from memory by its family, Windows (GDI) by its full name.
   #if JUCE_WINDOWS
    EXPECT_EQ (juce::String (typefaceFromResource ("RobotoCondensedBold_ttf")->getName()), "Roboto Condensed Bold");
   #else
    EXPECT_EQ (juce::String (typefaceFromResource ("RobotoCondensedBold_ttf")->getName()), "Roboto Condensed");
   #endif
}

TEST (EmbeddedAssets, iconFontHasTheFourGlyphs)
{
    auto typeface = typefaceFromResource ("fasolid900_ttf");
    ASSERT_NE (typeface, nullptr);

    // Each code point must map to exactly one glyph with a non-empty outline: a font without it
    // gives no glyph or an empty path.
    for (const int codePoint : { 0xf0c5, 0xf0c1, 0xf3c5, 0xf274 })
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions (juce::String::charToString ((juce::juce_wchar) codePoint), glyphs, offsets);

        ASSERT_EQ (glyphs.size(), 1) << std::hex << codePoint;
        juce::Path outline;
        EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline)) << std::hex << codePoint;
        EXPECT_FALSE (outline.isEmpty()) << std::hex << codePoint;
    }
}

TEST (EmbeddedAssets, everyBuiltInSoundDecodesFromMemoryAndIsNotSilent)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (auto* name : { "sonar_ping_mp3", "phone_ring_mp3", "warning_beep_mp3",
                        "piano_out_of_tune_mp3", "uh_oh_mp3", "dog_bark_mp3" })
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        // Keeps each built-in sound under 50 KB.
        EXPECT_LT (size, 50 * 1024) << name;

        // The stream reads the resource's bytes in place instead of copying them (last argument
        // false).
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
            std::make_unique<juce::MemoryInputStream> (data, (size_t) size, false)));
        ASSERT_NE (reader, nullptr) << name;
        // More than 1000 samples here and a peak above 0.05 below rule out an empty or silent
        // decode.
        ASSERT_GT (reader->lengthInSamples, 1000) << name;

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, false);
        EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.05f) << name;
    }
}

TEST (EmbeddedAssets, applicationIconIsAnImage)
{
    int size = 0;
    auto* data = BinaryData::getNamedResource ("skarvel_icon_png", size);
    ASSERT_NE (data, nullptr);

    auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    EXPECT_EQ (image.getWidth(), 512);
    EXPECT_EQ (image.getHeight(), 512);
}

TEST (EmbeddedAssets, userSoundFormatsRoundTrip)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (auto* extension : { ".wav", ".aiff", ".flac", ".ogg" })
    {
        auto* format = formats.findFormatForFileExtension (extension);
        ASSERT_NE (format, nullptr) << extension;

        // 22050 samples of a sine at amplitude 0.5, half a second at the 44100 Hz rate below.
        juce::AudioBuffer<float> tone (1, 22050);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::sin ((float) i * 0.1f));

        juce::MemoryBlock encoded;
        {
            // The writer takes the MemoryOutputStream and finishes the file when it is destroyed
            // at the end of this block, so reading starts only after the block closes.
            std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
                new juce::MemoryOutputStream (encoded, false), 44100.0, 1, 16, {}, 0));
            ASSERT_NE (writer, nullptr) << extension;
            ASSERT_TRUE (writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples())) << extension;
        }

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
            std::make_unique<juce::MemoryInputStream> (encoded, false)));
        ASSERT_NE (reader, nullptr) << extension;

        juce::AudioBuffer<float> decoded (1, (int) reader->lengthInSamples);
        reader->read (&decoded, 0, decoded.getNumSamples(), 0, true, false);
        // A tone peaking at 0.5 must still peak above 0.3 after 16-bit encoding, lossy formats
        // included.
        EXPECT_GT (decoded.getMagnitude (0, decoded.getNumSamples()), 0.3f) << extension;
    }
}
