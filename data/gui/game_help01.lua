-- Help page 2 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Each ball that falls past the bat costs a life.",
	"Bricks, robots and bonuses raise your score.",
	"Destroyed robots charge the robot meter:",
	"when it is full you earn an extra life.",
	"The game ends when the last life is lost.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Lives and score", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
