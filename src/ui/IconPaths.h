#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small vector symbols of our own, each one filled path in a 24 x 24 box, to be scaled to where they are
    drawn. Stateless; message thread.
*/

/** A closed folder with a tab: the browse button of the settings panel's file and sound rows. */
juce::Path folderIconPath();

/** A loudspeaker with two sound waves: the play button of the settings panel's sound rows. */
juce::Path speakerIconPath();

/** A broadcast mast: a dot with two waves on either side and a stem below it: the "heard" mark of the
    activator cards. */
juce::Path broadcastIconPath();

/** Fills the path in the colour, scaled to the given proportion of the bounds (keeping its proportions)
    and centred in them; the drawing that an IconButton's drawIcon typically does. */
void drawIconPath (juce::Graphics&, const juce::Path&, juce::Rectangle<int> bounds, juce::Colour, float proportion);
