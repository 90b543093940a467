-- Help page 6 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Plain bricks break at the first hit.",
	"Strong bricks need several hits and change colour.",
	"Metal bricks resist all but the strongest shots.",
	"Explosive bricks take their neighbours with them.",
	"Moving bricks slide along their paths.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Bricks", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
