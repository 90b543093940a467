-- Help page 9 of 10, drawn over the help panel; it takes no input, so the help window's buttons
-- stay reachable.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts

local lines = {
	"Bosses guard the last levels of a theme.",
	"They fire at the bat with guns, lasers and shells.",
	"Hit them with the ball and with the bat's weapons.",
	"The bar at the top fills as they are damaged;",
	"when it is full, the bosses are beaten.",
}

-- Pictures of what the page describes, under its lines.
local pictures = {{"effect_bosses", 0, 0.5, 0.5, 0.5}, {"effect_bosses", 0.5, 0.5, 0.5, 0.5}, {"effect_bosses", 0, 0, 0.5, 0.5}, {"effect_bosses", 0.5, 0, 0.5, 0.5}}

function FillWindow(wnd)
	wnd:SetActive(false)
	P.title(wnd, "Bosses", 470)
	for i, line in ipairs(lines) do
		P.label(wnd, "line" .. i, line, 110, 400 - i * 36, 580)
	end
	P.pictures(wnd, pictures, 140, 56)
end
