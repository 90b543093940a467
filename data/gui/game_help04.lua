-- Help page 5 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Many bonuses last a few seconds only.",
	"The list at the side of the screen shows them",
	"with the time each has left.",
	"Catching the same bonus again renews its time.",
	"Some bonuses end others, such as fast and slow.",
}

-- Pictures of what the page describes, under its lines.
local pictures = {"bonus_magnet", "bonus_bat_attraction", "bonus_freeze_robots", "bonus_evil_guard"}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Timed bonuses", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
	P.pictures(wnd, pictures, 140, 56)
end
