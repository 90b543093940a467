-- Help page 8 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Robots come out of gates and walk about the field.",
	"Hit them with the ball or shoot them down.",
	"Each robot destroyed adds bonus points",
	"at the end of the level.",
	"Some bonuses shoot them all or freeze them.",
}

-- Pictures of what the page describes, under its lines.
local pictures = {"bonus_destroy_robots", "bonus_freeze_robots", "bonus_robot_score", "bonus_evil_guard"}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Robots", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
	P.pictures(wnd, pictures, 140, 56)
end
