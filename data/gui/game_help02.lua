-- Help page 3 of 10: upgrades. A window of its own over the help panel, taking no input, so the
-- help window's buttons below it stay reachable.

local font = "font_system"

local function line(wnd, i, caption)
	local l = cLabelSysCtrl(wnd, "line" .. i)
	l:SetTexture(font)
	l:SetFontPrt(font)
	l:SetSizePrt(11, 16, 0)
	l:SetAlign(cAlign.Left + cAlign.Middle)
	l:SetColor(0.9, 0.95, 1.0)
	l:SetPos(110, 400 - i * 36, 0)
	l:SetSize(580, 28, 0)
	l:SetText(caption)
end

function FillWindow(wnd)
	wnd:SetActive(false)
	local title = cLabelSysCtrl(wnd, "title")
	title:SetTexture(font)
	title:SetFontPrt(font)
	title:SetSizePrt(16, 22, 0)
	title:SetAlign(cAlign.Center + cAlign.Middle)
	title:SetColor(1.0, 0.85, 0.4)
	title:SetPos(100, 470, 0)
	title:SetSize(600, 32, 0)
	title:SetText("Upgrades")
	line(wnd, 0, "Your score earns upgrade points after a level.")
	line(wnd, 1, "Spend them on bat size, ammunition, power")
	line(wnd, 2, "and defence, four steps each.")
	line(wnd, 3, "Every three points earned unlock another bat.")
	line(wnd, 4, "Points can be taken back while the screen is open.")
end
