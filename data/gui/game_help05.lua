-- Help page 6 of 10: bricks. A window of its own over the help panel, taking no input, so the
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
	title:SetText("Bricks")
	line(wnd, 0, "Plain bricks break at the first hit.")
	line(wnd, 1, "Strong bricks need several hits and change colour.")
	line(wnd, 2, "Metal bricks resist all but the strongest shots.")
	line(wnd, 3, "Explosive bricks take their neighbours with them.")
	line(wnd, 4, "Moving bricks slide along their paths.")
end
