-- Help page 3 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Your score earns upgrade points after a level.",
	"Spend them on bat size, ammunition, power",
	"and defence, four steps each.",
	"Every three points earned unlock another bat.",
	"Points can be taken back while the screen is open.",
}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Upgrades", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
end
