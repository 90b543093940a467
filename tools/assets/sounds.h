#pragma once
// The game's generated sounds (16-bit mono WAV files) and its music module.
#include <string>
#include <vector>

namespace assets
{

// The game sound table: the sound of number n is named GameSoundNames()[n].
const std::vector<std::string>& GameSoundNames();
// Every sound of the bundle (the table's and the GUI's "click" and "typing") into `folder`; false on the first file that could not be written.
bool WriteSounds(const std::string& folder);
// The module with the five tunes, two orders each (tune n starts at order 2n and loops there).
bool WriteMusic(const std::string& path);

} // namespace assets
