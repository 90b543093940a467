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

-- A number the next start reads back: NaN and the infinities give the fallback (nil leaves the
-- line out).
local function Finite(value, fallback)
    if type(value) ~= "number" or value ~= value or value == math.huge or value == -math.huge then
        return fallback
    end
    return value
end

-- One assignment per field of the record, written by the type its name gives; iCheatMode is set by
-- the level editor for one run and never saved. A number that cannot be read back is left out: the
-- field then keeps its default.
local function WriteRecord(put, prefix, record, class)
    local names = {}
    GetRegisteredMembers(class, names)
    for _, name in ipairs(names) do
        local value = record[name]
        if name == "iCheatMode" then
            -- not saved
        elseif IsString(name) then
            put(string.format("  %s.%s = %q\n", prefix, name, tostring(value)))
        elseif IsFloat(name) then
            local number = Finite(value)
            if number then put(string.format("  %s.%s = %.9g\n", prefix, name, number)) end
        elseif IsInt(name) then
            local number = Finite(value)
            if number then
                number = math.max(-2147483648, math.min(2147483647, math.floor(number)))
                put(string.format("  %s.%s = %d\n", prefix, name, number))
            end
        end
    end
end

-- Writes the settings file the next start runs: LoadHardwareSettings (display, gamma, volumes) runs
-- before loading, LoadSettings (player counter, current player, settings record) after it. 1 when
-- every byte was written and the file closed, 0 otherwise (the game then keeps the old file).
function WriteSettings(path)
    local out = io.open(path, "w")
    if not out then return 0 end
    local written = true
    local function put(text)
        if written and not out:write(text) then written = false end
    end
    local windowed = theEngine:IsWindowed()
    local width, height = theEngine:GetClientSize()
    local soundVolume, musicVolume = 0.4, 0.6
    local manager = GetSound()
    if manager then
        soundVolume = Finite(manager:GetVolume(1), soundVolume)
        musicVolume = Finite(manager:GetVolume(2), musicVolume)
    end
    put("-- Written by the game when it ends; it is replaced at every exit.\n")
    put("function LoadHardwareSettings()\n")
    put(string.format("  display(%s, %d, %d, 0)\n", tostring(windowed), width, height))
    put(string.format("  theEngine:SetGamma(%.9g)\n", Finite(theEngine:GetGamma(), 1)))
    put(string.format("  sound(%.9g, %.9g)\n", soundVolume, musicVolume))
    put("end\n\n")
    put("function LoadSettings()\n")
    put(string.format("  theGame:SetPlayerCounter(%d)\n", theGame:GetPlayerCounter()))
    put(string.format("  theGame:ChangePlayer(%q)\n", theGame:GetPlayerName()))
    put("  local settings = theGame.m_Settings\n")
    WriteRecord(put, "settings", theGame.m_Settings, "cSettings")
    put("end\n")
    local closed = out:close()
    if not written or not closed then return 0 end
    return 1
end
