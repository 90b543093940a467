-- Help page 6 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Plain bricks break at the first hit.",
	"Strong bricks need several hits and crack more each time.",
	"Metal bricks resist all but the strongest shots.",
	"Explosive bricks take their neighbours with them.",
	"Moving bricks slide along their paths.",
}

-- Pictures of what the page describes, under its lines.
local pictures = {"red", "gold", "gold_1", "gold_2", "steel"}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Bricks", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
	P.pictures(wnd, pictures, 140, 56)
end
