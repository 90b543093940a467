-- Run once at start-up, after the engine and the game's classes exist and before the settings file.
-- A widget focused here replaces the splash and loading screens.

-- Values the game reads through theGame:GetSetting(key).
local SettingsConst = {
    settings_version = "1",
}

function GetSettingsConst(key)
    local value = SettingsConst[key]
    if value == nil then return "" end
    return tostring(value)
end

-- One assignment per field of the record, written by the type its name gives; iCheatMode is set by
-- the level editor for one run and never saved.
local function WriteRecord(out, prefix, record, class)
    local names = {}
    GetRegisteredMembers(class, names)
    for _, name in ipairs(names) do
        local value = record[name]
        if name == "iCheatMode" then
            -- not saved
        elseif IsString(name) then
            out:write(string.format("  %s.%s = %q\n", prefix, name, tostring(value)))
        elseif IsFloat(name) then
            out:write(string.format("  %s.%s = %.9g\n", prefix, name, value))
        elseif IsInt(name) then
            out:write(string.format("  %s.%s = %d\n", prefix, name, math.floor(value)))
        end
    end
end

-- Writes the settings file the next start runs: LoadHardwareSettings (display, gamma, volumes) runs
-- before loading, LoadSettings (player counter, current player, settings record) after it. 1 when
-- the file was written, 0 otherwise.
function WriteSettings(path)
    local out = io.open(path, "w")
    if not out then return 0 end
    local windowed = theEngine:IsWindowed()
    local width, height = theEngine:GetClientSize()
    local soundVolume, musicVolume = 0.4, 0.6
    local manager = GetSound()
    if manager then
        soundVolume = manager:GetVolume(1)
        musicVolume = manager:GetVolume(2)
    end
    out:write("-- Written by the game when it ends; it is replaced at every exit.\n")
    out:write("function LoadHardwareSettings()\n")
    out:write(string.format("  display(%s, %d, %d, 0)\n", tostring(windowed), width, height))
    out:write(string.format("  theEngine:SetGamma(%.9g)\n", theEngine:GetGamma()))
    out:write(string.format("  sound(%.9g, %.9g)\n", soundVolume, musicVolume))
    out:write("end\n\n")
    out:write("function LoadSettings()\n")
    out:write(string.format("  theGame:SetPlayerCounter(%d)\n", theGame:GetPlayerCounter()))
    out:write(string.format("  theGame:ChangePlayer(%q)\n", theGame:GetPlayerName()))
    out:write("  local settings = theGame.m_Settings\n")
    WriteRecord(out, "settings", theGame.m_Settings, "cSettings")
    out:write("end\n")
    out:close()
    return 1
end
