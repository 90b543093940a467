-- Help page 8 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Robots fly over the field and attack the bat.",
	"Hit them with the ball or shoot them down.",
	"Each robot destroyed adds bonus points",
	"at the end of the level.",
	"Keep moving: their shots slow the bat down.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Robots", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
