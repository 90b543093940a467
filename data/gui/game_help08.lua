-- Help page 9 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"At the end of each theme a boss waits.",
	"Its weak spots light up when it can be hurt.",
	"Watch its attacks and keep the ball in play.",
	"The bar at the top shows its remaining strength.",
	"Defeating it completes the theme.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Bosses", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
