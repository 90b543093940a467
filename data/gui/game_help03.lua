-- Help page 4 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Broken bricks sometimes drop a bonus capsule.",
	"Catch it with the bat to take its effect.",
	"Green ones help you: a wider bat, more balls, a life.",
	"Orange ones arm the bat or strike for you.",
	"Red ones hinder you: catch them at your own risk.",
}

-- Pictures of what the page describes, under its lines.
local pictures = {"bonus_enlarge_bat", "bonus_triple", "bonus_life", "bonus_gun", "bonus_laser", "bonus_speed_up", "bonus_small_ball"}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Bonuses", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
	P.pictures(wnd, pictures, 140, 56)
end
