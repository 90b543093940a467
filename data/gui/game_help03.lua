-- Help page 4 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Broken bricks sometimes drop a bonus capsule.",
	"Catch it with the bat to take its effect.",
	"Green capsules help you: a wider bat, more balls,",
	"a gun, a laser, slower balls or an extra life.",
	"Red ones hinder you: catch them at your own risk.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Bonuses", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
